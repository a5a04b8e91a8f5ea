// The kitchen sections and the two list holders in the store.

#include "local_database_source/models/menu/menu_sections.h"

#include "core/local_db/local_store.h"

#include "core/local_db/codec.h"
#include "local_database_source/record_bytes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace menu;
using jsonutil::Json;

using recordbytes::decode;
using recordbytes::encode;
using recordbytes::hex;

namespace {

}   // namespace

// Checks the section and list holder adapters in two ways: encoding and decoding in memory through
// a shared registry, then writing and reading back through a real store on disk. The slots don't
// depend on each other's data.
class TstMenuSections : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, so the registry is filled by the time they
    // encode or decode.
    void initTestCase() { registerSectionAdapters(m_adapters); }
    void goldenSection();
    void listHoldersKeepTheirLists();
    void downloadsReplaceOnlyWithRows();

private:
    localdb::AdapterRegistry m_adapters;
};

void TstMenuSections::goldenSection()
{
    const MenuSection section{{Json::parse(R"({"section_id":"1","cate_id":3})")}};
    // Tag 32 + 12, one field: a list of one map.
    const QByteArray bytes = hex("2c 01 00 0a 01000000 0b 02000000"
                                 " 04 0a000000 73656374696f6e5f6964 04 01000000 31"
                                 " 04 07000000 636174655f6964 01 0000000000000840");
    QCOMPARE(encode(m_adapters, section).toHex(' '), bytes.toHex(' '));
    // Decoding starts from the handwritten bytes, not the encoder's output, so matching mistakes
    // in both directions can't cancel out.
    QCOMPARE(decode<MenuSection>(m_adapters, bytes), section);
    QCOMPARE(decode<MenuSection>(m_adapters, encode(m_adapters, MenuSection{})), MenuSection{});
    // Without index 0 the record cannot be read.
    QVERIFY_THROWS_EXCEPTION(localdb::ReadError, decode<MenuSection>(m_adapters, hex("2c 00")));
}

void TstMenuSections::listHoldersKeepTheirLists()
{
    const OfflineMenuDataModel menus{{localdb::Value(1), localdb::Value("a"), localdb::Value()}};
    QCOMPARE(decode<OfflineMenuDataModel>(m_adapters, encode(m_adapters, menus)), menus);
    // The first byte is 32 plus the type id and the second is the field count: 0x20 means id 0,
    // and 0x2a below means id 10.
    QCOMPARE(encode(m_adapters, menus).left(2), hex("20 01"));
    const OfflineMenuDealDataModel deals{{localdb::Value(2.5)}};
    QCOMPARE(decode<OfflineMenuDealDataModel>(m_adapters, encode(m_adapters, deals)), deals);
    QCOMPARE(encode(m_adapters, deals).left(2), hex("2a 01"));
}

void TstMenuSections::downloadsReplaceOnlyWithRows()
{
    // Declared before the store so that it is destroyed after it, keeping the directory in place
    // while the store exists.
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    // The store has its own registry, so filling m_adapters does not help here.
    registerSectionAdapters(store.adapters());
    QVERIFY(store.openBox(QString::fromLatin1(kMenuSectionBox)).ok());
    auto box = store.box<MenuSection>(QString::fromLatin1(kMenuSectionBox));
    QVERIFY(!storedSections(box));

    const QList<Json> rows{Json::parse(R"({"section_id":"1","section_name":"Grill","cate_id":3,"extra":[1]})")};
    QVERIFY(storeSections(box, rows).ok());
    // An empty download reports success yet leaves the earlier row in place, as the next check
    // shows.
    QVERIFY(storeSections(box, {}).ok());
    QCOMPARE(storedSections(box)->rows, rows);
    QCOMPARE(box.keys(), QList<localdb::BoxKey>{localdb::BoxKey(kMenuSectionKey)});
}

QTEST_GUILESS_MAIN(TstMenuSections)
#include "tst_menu_sections.moc"
