// The main() of a folder's test executable: runs the test named first on the
// command line with the rest as its Qt Test arguments.
#include "support/test_registry.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tablorix_test {

namespace {

std::map<std::string, TestMain> &tests()
{
    static std::map<std::string, TestMain> registered;
    return registered;
}

}   // namespace

bool registerTest(const char *name, TestMain main)
{
    return tests().emplace(name, main).second;
}

}   // namespace tablorix_test

int main(int argc, char **argv)
{
    const auto &tests = tablorix_test::tests();
    const auto found = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "usage: %s <test> [Qt Test arguments]; the tests:\n", argv[0]);
        for (const auto &[name, main] : tests)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The test runs as if it were an executable of its own beside this one:
    // Qt takes the application name, and with it the settings and data
    // folders, from argv[0].
    std::string self = argv[0];
    const auto slash = self.rfind('/');
    std::string asTest = (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + found->first;
    std::vector<char *> args{asTest.data()};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return found->second(argc - 1, args.data());
}
