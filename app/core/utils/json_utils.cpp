#include "core/utils/json_utils.h"

#include "core/utils/log_text.h"

#include <utility>
#include <vector>

namespace jsonutil {

std::string toStd(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

QString toQString(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Json str(const QString &text)
{
    return Json(toStd(text));
}

QByteArray dumpBytes(const Json &value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString dump(const Json &value)
{
    return QString::fromUtf8(dumpBytes(value));
}

bool withinDepth(std::string_view utf8, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : utf8) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limit)
                return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

namespace {

// Builds the value as the library's own reader does (a repeated key keeps
// its first place and its last value), but moves the read texts in place of
// copying them and gathers a map's members before making it, so that a map
// is allocated once at its final size rather than grown member by member.
class ValueBuilder {
public:
    using Member = std::pair<std::string, Json>;

    ValueBuilder(Json &root, std::vector<Member> &members) : m_root(root), m_members(members) {}

    bool null() { return place(Json(nullptr)); }
    bool boolean(bool value) { return place(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return place(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return place(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string &) { return place(Json(value)); }
    bool string(std::string &value) { return place(Json(std::move(value))); }
    bool binary(Json::binary_t &value) { return place(Json::binary(std::move(value))); }

    bool start_object(std::size_t)
    {
        m_open.push_back(Open{true, m_members.size(), 0, Json()});
        return true;
    }
    bool key(std::string &name)
    {
        Open &map = m_open.back();
        for (std::size_t at = map.first; at < m_members.size(); ++at) {
            if (m_members[at].first == name) {
                map.slot = at;
                return true;
            }
        }
        map.slot = m_members.size();
        m_members.emplace_back(std::move(name), Json());
        return true;
    }
    bool end_object()
    {
        const std::size_t first = m_open.back().first;
        Json map(Json::value_t::object);
        auto &members = static_cast<Json::object_t::Container &>(*map.get_ptr<Json::object_t *>());
        members.reserve(m_members.size() - first);
        for (std::size_t at = first; at < m_members.size(); ++at)
            members.emplace_back(std::move(m_members[at].first), std::move(m_members[at].second));
        m_members.resize(first);
        m_open.pop_back();
        return place(std::move(map));
    }
    bool start_array(std::size_t)
    {
        m_open.push_back(Open{false, 0, 0, Json(Json::value_t::array)});
        return true;
    }
    bool end_array()
    {
        Json list = std::move(m_open.back().list);
        m_open.pop_back();
        return place(std::move(list));
    }

    template<class Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &failure)
    {
        throw failure;
    }

private:
    struct Open {
        bool isMap = false;
        // A map's members are m_members from `first`; the next value goes
        // to `slot`.
        std::size_t first = 0;
        std::size_t slot = 0;
        Json list;
    };

    bool place(Json &&value)
    {
        if (m_open.empty())
            m_root = std::move(value);
        else if (m_open.back().isMap)
            m_members[m_open.back().slot].second = std::move(value);
        else
            m_open.back().list.get_ptr<Json::array_t *>()->push_back(std::move(value));
        return true;
    }

    Json &m_root;
    std::vector<Member> &m_members;
    std::vector<Open> m_open;
};

}   // namespace

std::optional<Json> parse(std::string_view utf8, QString *error)
{
    if (!withinDepth(utf8)) {
        if (error)
            *error = QStringLiteral("JSON nested deeper than %1 levels").arg(kMaxDepth);
        return std::nullopt;
    }
    try {
        // Kept between reads on the thread: most texts need no new room.
        thread_local std::vector<ValueBuilder::Member> members;
        members.clear();
        Json root;
        ValueBuilder builder(root, members);
        Json::sax_parse(utf8.begin(), utf8.end(), &builder);
        return root;
    } catch (const Json::exception &e) {
        // The parser quotes the token it stopped at, which may be a whole
        // unterminated string of the sender's choosing, or a password or
        // key of the reply: the error keeps where and why it stopped.
        if (error) {
            QString message = QString::fromUtf8(e.what());
            const qsizetype quoted = message.indexOf(QLatin1String("; last read:"));
            if (quoted >= 0)
                message.truncate(quoted);
            *error = logtext::bounded(message);
        }
        return std::nullopt;
    }
}

std::optional<Json> parse(const QByteArray &utf8, QString *error)
{
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())), error);
}

std::optional<Json> parse(const QString &text, QString *error)
{
    return parse(text.toUtf8(), error);
}

Json parseOrDiscarded(std::string_view utf8)
{
    std::optional<Json> value = parse(utf8);
    return value ? std::move(*value) : Json(Json::value_t::discarded);
}

}   // namespace jsonutil
