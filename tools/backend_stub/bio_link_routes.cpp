// The restaurant's link page on the stand-in: its sections and colours, the
// featured menu items (real items of the shop's menu), visitors' feedback,
// job postings with their positions and applications, testimonials and the
// questions and answers. Everything is kept under "bio_link" of the one
// store; uploaded files (icons, photos, applicants' files) are kept by name
// and served under /Testimonials_Images/.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QByteArray>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::accepted;
using stubroutes::isSeededShop;
using stubroutes::jsonBody;
using stubroutes::queryValue;
using stubroutes::refusal;
using stubroutes::reply;
using stubroutes::text;

// Gives the helper's std::string as a QString, so that callers can trim it and compare it without
// regard to case.
QString qtext(const json &value)
{
    return QString::fromStdString(text(value));
}

// A whole number given as one or as its text; none otherwise.
std::optional<long long> wholeOf(const json &value)
{
    // A JSON integer is taken as it is. Anything else goes through its text, so 7, "7" and " 7 "
    // all give 7, while "7a" gives none.
    if (value.is_number_integer())
        return value.get<long long>();
    bool ok = false;
    const long long parsed = qtext(value).trimmed().toLongLong(&ok);
    // The null test stands on its own: a field missing from a body arrives here as null and must
    // count as no number, whatever its text would parse to.
    return ok && !value.is_null() ? std::optional<long long>(parsed) : std::nullopt;
}

// A parameter that is absent or not a whole number gives none. Callers looking for a row turn that
// into -1, which no row has: the demo rows count from 1 and new ids from 100.
std::optional<long long> queryWhole(const QHttpServerRequest &request, const char *name)
{
    bool ok = false;
    const long long value = QString::fromStdString(queryValue(request, name)).toLongLong(&ok);
    return ok ? std::optional<long long>(value) : std::nullopt;
}

// Returns a pointer into the list itself, not a copy, so writing through it changes the kept
// state. It must not be used after the list has grown or shrunk. Ids are compared through wholeOf,
// so an id kept as text matches too, and an entry without an id never does.
json *findById(json &list, long long id)
{
    for (json &entry : list)
        if (wholeOf(entry.value("id", json())) == id)
            return &entry;
    return nullptr;
}

// Tells whether a row really went by comparing the sizes before and after. The delete routes turn
// false into a refusal, so deleting the same id twice is refused the second time.
bool eraseId(json &list, long long id)
{
    const auto before = list.size();
    stubroutes::eraseById(list, std::to_string(id));
    return list.size() != before;
}

// The envelope of most read routes here. The featured-item lists answer with "message" and
// "result" instead, so they don't go through this.
json ok(json data)
{
    return json{{"success", true}, {"message", "Success"}, {"data", std::move(data)}};
}

// Judges a file by its first bytes, never by its name. keepUpload needs this because an upload is
// bare base64 without a name or type, and the file route uses it again for the content type when
// serving.
QByteArray fileType(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return "image/png";
    if (bytes.startsWith("\xff\xd8"))
        return "image/jpeg";
    if (bytes.startsWith("%PDF"))
        return "application/pdf";
    // Leading white space is skipped first, so an SVG that starts with a blank line is still
    // recognised. Whatever begins with "<" is answered as SVG.
    if (bytes.trimmed().startsWith("<"))
        return "image/svg+xml";
    // The demo ZIP and the plain-text letter end up here, since neither matches a prefix above.
    return "application/octet-stream";
}

// Only the three picture types have an ending of their own; other content, a PDF included, is
// named .bin. The ending does not affect serving, as the file route looks at the bytes again.
QString extensionOf(const QByteArray &bytes)
{
    const QByteArray type = fileType(bytes);
    return type == "image/png"       ? QStringLiteral(".png")
           : type == "image/jpeg"    ? QStringLiteral(".jpg")
           : type == "image/svg+xml" ? QStringLiteral(".svg")
                                     : QStringLiteral(".bin");
}

// Draws a coloured disc with one white letter in it. Both arguments are pasted into the markup
// unescaped, so they must hold no quotes, "<" or "&".
QByteArray iconSvg(const char *colour, const char *glyph)
{
    // The first raw string stops just after the opening quote of the fill attribute and the next
    // one begins with its closing quote, so the colour lands between the two.
    return QByteArray(
               R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><circle cx="12" cy="12" r="11" fill=")")
           + colour
           + R"("/><text x="12" y="16.5" font-size="12" text-anchor="middle" fill="white" font-family="sans-serif">)"
           + glyph + "</text></svg>";
}

// A one-page PDF saying `line`: an applicant's résumé.
QByteArray pdfSaying(const QByteArray &line)
{
    // The text is placed 72 points from the left edge and at height 720 of the 792-point page, so
    // 72 points below the top. It sits in a PDF string between parentheses and is not escaped, so
    // it must hold no backslash and no unpaired parenthesis.
    const QByteArray stream = "BT /F1 18 Tf 72 720 Td (" + line + ") Tj ET";
    // The position in this list decides the object's number: entry 0 becomes object 1, and so on.
    // The references inside, such as "4 0 R" for the contents, rely on that, so reordering or
    // inserting an entry means renumbering them.
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
        ">> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    // This header is 9 bytes long, so the first object starts at offset 9 and its table entry
    // reads "0000000009 00000 n".
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is noted before the object is appended, because the table must point at the
        // first byte of "1 0 obj" and its successors.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // Taken before the table is written: startxref at the end must name the byte where "xref"
    // begins.
    const qsizetype table = pdf.size();
    // The table counts one entry more than there are objects, for the free entry 0 that every PDF
    // table starts with. Five objects give "0 6" here and /Size 6 in the trailer.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, since readers jump to an entry by multiplying. Ten
    // padded digits, the generation, the letter and the space before the line break add up to
    // that; dropping the trailing space would break it.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

// Where a request's own host serves the uploaded files.
std::string filesFolderFor(const QHttpServerRequest &request)
{
    // Starts from the address the client itself used, so that its host and port are kept and the
    // files are reachable on whichever port was picked.
    QUrl url = request.url();
    url.setPath(QStringLiteral("/Testimonials_Images/"));
    // A null string removes the query altogether, so shop_id and the like do not end up behind the
    // folder.
    url.setQuery(QString());
    return url.toString().toStdString();
}

}   // namespace

// The one way to the link page's data: the handlers below fetch it anew through here rather than
// holding on to a reference. The first call fills in the demo page; later calls return what is
// there. The result refers into m_seed, so a change made through it is a change of the kept state.
json &BackendStub::bioLinkState()
{
    // Indexing creates a null member when the key is absent, and null is not an object, so the
    // demo data follows. A bio_link that already is an object is returned untouched, with all
    // edits made to it, and the demo files below are not put in again either.
    json &state = m_seed["bio_link"];
    if (state.is_object())
        return state;
    state = json::object();
    // Starts well above the ids used in the demo rows, so a new row cannot collide with one of
    // them. One counter serves sections, jobs, positions, testimonials and questions alike.
    state["next_id"] = 100;
    // default_section decides what may be done to a section. With 0, as on the first two, it
    // cannot be deleted and its link and icon stay as they are; with 1 all of that is allowed.
    // Sections added through the route get 1.
    state["sections"] = json::array({
        {{"id", 1},
         {"label", "Order Online"},
         {"icon_class", "order_online.svg"},
         {"link_url", "/menu"},
         {"display_position", 1},
         {"status", 1},
         {"default_section", 0}},
        {{"id", 2},
         {"label", "Leave Feedback"},
         {"icon_class", "feedback.svg"},
         {"link_url", "/feedback"},
         {"display_position", 2},
         {"status", 1},
         {"default_section", 0}},
        {{"id", 3},
         {"label", "Instagram"},
         {"icon_class", "instagram.svg"},
         {"link_url", "instagram.com/demokitchen"},
         {"display_position", 3},
         {"status", 1},
         {"default_section", 1}},
        {{"id", 4},
         {"label", "Our Website"},
         {"icon_class", "website.svg"},
         {"link_url", "demo-kitchen.test"},
         {"display_position", 4},
         {"status", 1},
         {"default_section", 1}},
    });
    // The names must equal the icon_class values above, since the file route finds a file by
    // nothing but its name.
    m_bioLinkFiles["order_online.svg"] = iconSvg("#0AA89E", "O");
    m_bioLinkFiles["feedback.svg"] = iconSvg("#F59E0B", "F");
    m_bioLinkFiles["instagram.svg"] = iconSvg("#C13584", "I");
    m_bioLinkFiles["website.svg"] = iconSvg("#4774FF", "W");
    m_bioLinkFiles["website.svg"] = iconSvg("#4774FF", "W");
    // The colours are kept as one comma-separated string, which ChangeWebSiteColor replaces as a
    // whole.
    state["colors"] = "";
    // The names of these two lists and of their two status members are built again in the
    // featured-items loop (the key, and the key with "_status" added), so they must be renamed
    // together.
    state["best_selling"] = json::array();
    state["recommended"] = json::array();
    state["best_selling_status"] = 0;
    state["recommended_status"] = 0;
    // trans_date is an object with the time under "value", not a plain string. The rows are sent
    // as they are kept, so the program has to unwrap it.
    state["feedback"] = json::array({
        {{"id", 1},
         {"name", "Priya Shah"},
         {"mobile_no", "5550101"},
         {"email_id", "priya@example.test"},
         {"experience", "Excellent"},
         {"message", "Lovely pizza and quick service."},
         {"trans_date", {{"value", "2026-03-05T19:20:00"}}}},
        {{"id", 2},
         {"name", "Tom Reed"},
         {"mobile_no", ""},
         {"email_id", ""},
         {"experience", "Good"},
         {"message", "The fries could be crispier."},
         {"trans_date", {{"value", "2026-03-07T12:05:00"}}}},
    });
    // A position with default_position 1 belongs to every shop (shop_id 0) and cannot be deleted.
    // One with 0 is the shop's own and can go once no job uses it.
    state["job_categories"] = json::array({
        {{"id", 1}, {"position_name", "Cook"}, {"shop_id", 0}, {"default_position", 1}},
        {{"id", 2}, {"position_name", "Waiter"}, {"shop_id", 0}, {"default_position", 1}},
        {{"id", 3}, {"position_name", "Barista"}, {"shop_id", 1001}, {"default_position", 0}},
    });
    // A job holds only the category_id of its position; the name is looked up when the jobs are
    // read. The key cover_latter_required_flag is spelled this way in the posting check and copy
    // as well, so all of them must change together.
    state["jobs"] = json::array({
        {{"id", 1},
         {"category_id", 1},
         {"no_of_position", 2},
         {"experience_flag", 0},
         {"start_salary", "1800"},
         {"end_salary", "2400"},
         {"skills", "Pizza oven, prep"},
         {"description", "Evening shifts in a busy kitchen."},
         {"resume_required_flag", 1},
         {"cover_latter_required_flag", 1},
         {"cover_letter_type", 0}},
        {{"id", 2},
         {"category_id", 2},
         {"no_of_position", 1},
         {"experience_flag", 1},
         {"start_salary", "1400"},
         {"end_salary", "1700"},
         {"skills", "Friendly service"},
         {"description", "Lunch shifts on weekdays."},
         {"resume_required_flag", 0},
         {"cover_latter_required_flag", 0},
         {"cover_letter_type", 1}},
    });
    // cover_letter_type says how to read cover_letter: with 0 it is the letter itself, with 1 it
    // is the name of a kept file. The two rows show both cases, and created_date also comes in two
    // shapes, once wrapped under "value" and once as a plain string.
    state["applications"] = json::array({
        {{"id", 1},
         {"job_id", 1},
         {"name", "Jordan"},
         {"last_name", "Lee"},
         {"mobile_no", "5550111"},
         {"email_id", "jordan@example.test"},
         {"position_name", "Cook"},
         {"resume_file", "cv_jordan_lee.pdf"},
         {"cover_letter", "I have cooked for four years in a wood-fired pizzeria and would love to join."},
         {"cover_letter_type", 0},
         {"created_date", {{"value", "2026-03-09T10:30:00"}}}},
        {{"id", 2},
         {"job_id", 2},
         {"name", "Sam"},
         {"last_name", ""},
         {"mobile_no", ""},
         {"email_id", "sam@example.test"},
         {"position_name", "Waiter"},
         {"resume_file", "sam_portfolio.zip"},
         {"cover_letter", "letter_sam.txt"},
         {"cover_letter_type", 1},
         {"created_date", "2026-03-11"}},
    });
    // These three names are the ones the applications above refer to, in resume_file and, for the
    // second, in cover_letter.
    m_bioLinkFiles["cv_jordan_lee.pdf"] = pdfSaying("Jordan Lee - Cook - four years of wood-fired pizza");
    // An end-of-archive record of 4 + 18 = 22 bytes with no entries before it, which is a complete
    // but empty ZIP file.
    m_bioLinkFiles["sam_portfolio.zip"] = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    m_bioLinkFiles["letter_sam.txt"] = "Dear team, I would like to wait tables with you. Sam";
    // The photo member holds the name of a kept file, as icon_class does for a section. The add
    // and image routes fill it from an upload.
    state["testimonials"] = json::array({
        {{"id", 1},
         {"user_name", "Maria Gomez"},
         {"photo", ""},
         {"rating", 5},
         {"description", "Best margherita in town, friendly staff."},
         {"status", 1}},
        {{"id", 2},
         {"user_name", "Tom Reed"},
         {"photo", ""},
         {"rating", 4},
         {"description", "Great lunch deals for the office."},
         {"status", 1}},
    });
    // No route adds or removes these, so the ids 1 to 4 are the ones a new question may name.
    state["faq_categories"] = json::array({
        {{"id", 1}, {"faq_category", "General"}},
        {{"id", 2}, {"faq_category", "Ordering"}},
        {{"id", 3}, {"faq_category", "Delivery"}},
        {{"id", 4}, {"faq_category", "Payments"}},
    });
    // shop_id is a number here, and faqOf turns a posted one into a number too, so that demo rows
    // and added rows look the same to the program.
    state["faqs"] = json::array({
        {{"id", 1},
         {"shop_id", 1001},
         {"label", "Do you have vegetarian dishes?"},
         {"description", "Yes, every vegetarian dish is marked on the menu."},
         {"faq_category_id", 1},
         {"status", 1}},
        {{"id", 2},
         {"shop_id", 1001},
         {"label", "Can I book a table?"},
         {"description", "Yes, call us or book on this page."},
         {"faq_category_id", 2},
         {"status", 1}},
    });
    return state;
}

void BackendStub::registerBioLinkRoutes()
{
    // Fills in the demo page before the first request. The file route reads m_bioLinkFiles without
    // touching the state, so without this call an icon asked for first would not be found.
    bioLinkState();
    const auto get = QHttpServerRequest::Method::Get;
    const auto post = QHttpServerRequest::Method::Post;
    const auto del = QHttpServerRequest::Method::Delete;
    // Each route checks the shop first.
    const auto shopOk = [this](const QHttpServerRequest &request, const char *name = "shop_id") {
        // The name can be given because the featured-item routes spell the parameter "ShopId" or
        // "shopId". Handlers capture this lambda, like the ones below, by value, since they run
        // long after this function has returned.
        return isSeededShop(m_seed, queryValue(request, name));
    };
    // Hands out the current number and moves the counter on: the demo page gives 100 first and
    // then 101. Deleting a row does not give its number back.
    const auto nextId = [this] {
        json &state = bioLinkState();
        const long long id = state.value("next_id", 100LL);
        state["next_id"] = id + 1;
        return id;
    };
    // An uploaded file in base64; its stored name, empty for no file, none when not base64.
    const auto keepUpload = [this](const json &value, const QString &stem) -> std::optional<std::string> {
        // Characters outside Latin-1 become question marks here, which are not base64 and so make
        // the decoding below fail instead of slipping through.
        const QByteArray encoded = qtext(value).toLatin1();
        // No file is a valid outcome of its own. A testimonial accepts it as having no photo,
        // while a section refuses it because it needs an icon.
        if (encoded.isEmpty())
            return std::string();
        // Decoding stops at the first foreign character instead of skipping it. The upload must
        // therefore be bare base64: with a "data:image/png;base64," prefix it is turned down
        // because of the colon.
        const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty())
            return std::nullopt;
        // The caller's stem makes the name unique and the content gives the ending, for example
        // section_100.png. A file already kept under the same name is replaced.
        const std::string name = (stem + extensionOf(decoded.decoded)).toStdString();
        m_bioLinkFiles[name] = decoded.decoded;
        return name;
    };

    // The name is looked up among the kept files in memory, not on disk. Unlike most routes here
    // it takes no shop parameter, because the addresses built from icon_path carry none.
    route(QStringLiteral("/Testimonials_Images/<arg>"), get, [this](const QString &file) {
        const auto found = m_bioLinkFiles.find(file.toStdString());
        if (found == m_bioLinkFiles.end())
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse(fileType(found->second), found->second);
    });

    // ----- sections -----
    route(QStringLiteral("/api/Restauranttree/GetRestaurantShoptree"), get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return refusal("unknown shop");
              // A copy on purpose: shop_id and icon_path are added for the reply only. By
              // reference they would be written into the kept sections, together with the host of
              // whoever asked.
              json rows = bioLinkState()["sections"];
              for (json &row : rows) {
                  row["shop_id"] = queryValue(request, "shop_id");
                  // The program gets the folder here and the file name in icon_class; together
                  // they form the address of the icon.
                  row["icon_path"] = filesFolderFor(request);
              }
              return reply(ok(rows));
          });
    route(QStringLiteral("/api/Restauranttree/AddRestaurantShoptree"), post,
          [this, nextId, keepUpload](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              // The object test has to come first, because value() throws on a JSON list or a
              // plain value. The same order is kept in the other handlers that take a body.
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              const QString label = qtext(body.value("label", json())).trimmed();
              const QString link = qtext(body.value("link_url", json())).trimmed();
              if (label.isEmpty() || link.isEmpty())
                  return refusal("label and link_url are required");
              // The id is taken before the icon is checked because the icon's file name contains
              // it. A refused icon therefore leaves a gap in the numbering, which does no harm.
              const long long id = nextId();
              const std::optional<std::string> icon =
                  keepUpload(body.value("icon_class", json()), QStringLiteral("section_%1").arg(id));
              // Both failures are refused: none means the text was not base64, and an empty name
              // means no icon was sent.
              if (!icon || icon->empty())
                  return refusal("icon_class must be a picture in base64");
              json &sections = bioLinkState()["sections"];
              // Without a display_position the section goes to the end: with four sections kept,
              // the size plus one gives 5. The size is read before the new row is added.
              sections.push_back({{"id", id},
                                  {"label", label.toStdString()},
                                  {"icon_class", *icon},
                                  {"link_url", link.toStdString()},
                                  {"display_position", wholeOf(body.value("display_position", json()))
                                                           .value_or(static_cast<long long>(sections.size()) + 1)},
                                  {"status", 1},
                                  {"default_section", 1}});
              return accepted();
          });
    route(QStringLiteral("/api/Restauranttree/UpdateRestaurantShoptree"), post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              // A missing or unreadable id becomes -1, finds nothing and is refused below together
              // with an unknown one.
              json *section = findById(bioLinkState()["sections"], wholeOf(body.value("id", json())).value_or(-1));
              const QString label = qtext(body.value("label", json())).trimmed();
              if (!section || label.isEmpty())
                  return refusal("no such section, or no label");
              (*section)["label"] = label.toStdString();
              // A section of the page's own keeps its link.
              if (section->value("default_section", 0) == 1
                  && !qtext(body.value("link_url", json())).trimmed().isEmpty())
                  (*section)["link_url"] = qtext(body["link_url"]).trimmed().toStdString();
              // The position is optional and is left alone when absent. Other sections are not
              // shifted, so two of them can hold the same position.
              if (const auto position = wholeOf(body.value("display_position", json())))
                  (*section)["display_position"] = *position;
              return accepted();
          });
    route(QStringLiteral("/api/Restauranttree/UpdateRestaurantShoptreeImage"), post,
          [this, keepUpload](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              const long long id = wholeOf(body.value("id", json())).value_or(-1);
              json *section = findById(bioLinkState()["sections"], id);
              // Only sections with default_section 1 may get a new icon, the same rule as for
              // deleting and for changing the link.
              if (!section || section->value("default_section", 0) != 1)
                  return refusal("this section's icon cannot change");
              const std::optional<std::string> icon = keepUpload(
                  body.value("icon_class", json()), QStringLiteral("section_%1_%2").arg(id).arg(nextIdOfFiles()));
              if (!icon || icon->empty())
                  return refusal("icon_class must be a picture in base64");
              (*section)["icon_class"] = *icon;
              return accepted();
          });
    route(QStringLiteral("/api/Restauranttree/UpdateRestaurantShoptreeStatus"), post,
          [this, shopOk](const QHttpServerRequest &request) {
              // An unknown shop and an unknown id both end as a null pointer, so one test below
              // covers them. This is a POST, yet its values come from the query and not from a
              // body.
              json *section = shopOk(request)
                                  ? findById(bioLinkState()["sections"], queryWhole(request, "id").value_or(-1))
                                  : nullptr;
              const std::optional<long long> status = queryWhole(request, "status");
              if (!section || !status || (*status != 0 && *status != 1))
                  return refusal("no such section, or a status other than 0 or 1");
              (*section)["status"] = *status;
              return accepted();
          });
    route(QStringLiteral("/api/Restauranttree/DeleteRestaurantShoptree"), post,
          [this, shopOk](const QHttpServerRequest &request) {
              json &sections = bioLinkState()["sections"];
              // The section is looked up before anything is erased, because its default_section
              // decides whether it may go. After eraseId the pointer is stale and must not be
              // used.
              json *section = shopOk(request) ? findById(sections, queryWhole(request, "id").value_or(-1)) : nullptr;
              if (!section || section->value("default_section", 0) != 1)
                  return refusal("this section cannot be deleted");
              eraseId(sections, queryWhole(request, "id").value_or(-1));
              return accepted();
          });
    route(QStringLiteral("/api/Restauranttree/GetRestaurantWebSiteColor"), get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return refusal("unknown shop");
              return reply(ok(bioLinkState().value("colors", std::string())));
          });
    // Changes state although it is a GET, as do several of the status, add and delete routes
    // further down. A repeated or prefetched call is carried out again.
    route(QStringLiteral("/api/Restauranttree/ChangeWebSiteColor"), get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return refusal("unknown shop");
              const QString colours = QString::fromStdString(queryValue(request, "website_color"));
              // Six hex digits, followed by one or two more groups after commas. "0aa89e,ffffff"
              // passes; a single colour, four colours or a leading "#" is refused.
              static const QRegularExpression wire(QStringLiteral("^[0-9A-Fa-f]{6}(,[0-9A-Fa-f]{6}){1,2}$"));
              if (!wire.match(colours).hasMatch())
                  return refusal("website_color must be two or three RRGGBB colours");
              // Kept in upper case, so "0aa89e,ffffff" is read back as "0AA89E,FFFFFF".
              bioLinkState()["colors"] = colours.toUpper().toStdString();
              return accepted();
          });

    // ----- featured items (admin endpoint) -----
    // Every item of the shop's menu, at any depth, with its category.
    const auto menuItems = [this] {
        // Builds the list from the menu on each call, so renamed or removed items show at once. An
        // item listed in two categories gives two rows. The keys CategryId and CategryName are
        // spelled as the menu has them.
        json rows = json::array();
        stubroutes::eachCategory(stubroutes::menuCategories(m_seed), [&rows](json &category) {
            for (const json &item : category.value("ItemListWidget", json::array()))
                rows.push_back({{"id", category.value("CategryId", 0)},
                                {"itemId", item.value("ItemId", 0)},
                                {"categoryName", category.value("CategryName", std::string())},
                                {"itemNames", item.value("ItemName", std::string())}});
        });
        return rows;
    };
    // Answers one row per item, each with its category, and no count. An unknown shop gets the
    // usual shape with "FAIL" and an empty list, not a refusal.
    route(QStringLiteral("/api/RecommendItems/GetCategoryListWithItemCount"), get,
          [shopOk, menuItems](const QHttpServerRequest &request) {
              if (!shopOk(request, "ShopId"))
                  return reply({{"message", "FAIL"}, {"result", json::array()}});
              return reply({{"message", "SUCCESS"}, {"result", menuItems()}});
          });
    // The best-selling and the recommended list have the same routes under different names, so
    // each pass registers one full set. A change to a handler in this loop affects both lists.
    for (const bool best : {true, false}) {
        // Points to a string literal, so the handlers can capture the bare pointer and still use
        // it after the loop has ended.
        const char *key = best ? "best_selling" : "recommended";
        const QString prefix = best ? QStringLiteral("/api/BestSellingItem/") : QStringLiteral("/api/RecommendItems/");
        route(prefix + (best ? "GetBestSellingItemByShopId" : "GetRecommendedItemByShopId"), get,
              [this, shopOk, key, menuItems](const QHttpServerRequest &request) {
                  if (!shopOk(request, "shopId"))
                      return reply({{"message", "FAIL"}, {"result", json::array()}});
                  // Names as the menu has them now; items gone from the menu are left out.
                  json rows = json::array();
                  // Built once per request, before the loop, because it walks the whole menu.
                  const json menu = menuItems();
                  for (const json &entry : bioLinkState()[key])
                      for (const json &item : menu)
                          if (item["itemId"] == entry["ItemId"]) {
                              // The row starts as a copy of the kept entry, so the name and
                              // category taken from the menu go into the reply only. The kept
                              // entry, its Position included, stays as it was posted.
                              json row = entry;
                              row["ItemName"] = item["itemNames"];
                              row["CategoryId"] = item["id"];
                              rows.push_back(row);
                              // The first match ends the search, so an item found in two
                              // categories is answered once, with the first of them.
                              break;
                          }
                  return reply({{"message", "SUCCESS"}, {"result", rows}});
              });
        route(prefix + (best ? "AddBestSellingItems" : "AddRecommendedItems"), post,
              [this, key](const QHttpServerRequest &request) {
                  const json body = jsonBody(request);
                  // This route takes a JSON list, even for a single item, and each entry names its
                  // own shop.
                  if (!body.is_array() || body.empty())
                      return refusal("a list of items is required");
                  // Works on a copy that is put back only after the loop. If the second of two
                  // items is refused, the first is not kept either, so a request counts as a whole
                  // or not at all.
                  json kept = bioLinkState()[key];
                  for (const json &item : body) {
                      if (!item.is_object() || !isSeededShop(m_seed, text(item.value("ShopId", json()))))
                          return refusal("unknown shop");
                      // Kept by id; the lists answer only the items the menu still holds.
                      const auto itemId = wholeOf(item.value("ItemId", json()));
                      if (!itemId || *itemId <= 0)
                          return refusal("ItemId " + text(item.value("ItemId", json())) + " is not an item");
                      // Builds the row from known fields only and turns numbers sent as text into
                      // numbers. A missing CategoryId or Position becomes 0.
                      json row{{"ShopId", text(item["ShopId"])},
                               {"ItemId", *itemId},
                               {"CategoryId", wholeOf(item.value("CategoryId", json())).value_or(0)},
                               {"ItemName", text(item.value("ItemName", json()))},
                               {"Position", wholeOf(item.value("Position", json())).value_or(0)}};
                      // An item already in the list is replaced where it stands, so posting it
                      // again updates it without adding a second row or moving it.
                      const auto same = std::find_if(kept.begin(), kept.end(), [&itemId](const json &e) {
                          return wholeOf(e["ItemId"]) == itemId;
                      });
                      if (same != kept.end())
                          *same = row;
                      else
                          kept.push_back(row);
                  }
                  bioLinkState()[key] = kept;
                  return accepted();
              });
        route(prefix + (best ? "DeleteBestSellingItem" : "DeleteRecommendedItem"), post,
              [this, key](const QHttpServerRequest &request) {
                  const json body = jsonBody(request);
                  if (!body.is_object() || !isSeededShop(m_seed, text(body.value("ShopId", json()))))
                      return refusal("unknown shop");
                  const auto itemId = wholeOf(body.value("ItemId", json()));
                  json &kept = bioLinkState()[key];
                  const auto before = kept.size();
                  // The remaining entries keep their order. Without a readable ItemId nothing
                  // matches, as entries added through the route always hold a whole number, and
                  // the unchanged size then leads to the refusal.
                  kept.erase(std::remove_if(kept.begin(), kept.end(),
                                            [&itemId](const json &e) { return wholeOf(e["ItemId"]) == itemId; }),
                             kept.end());
                  return before == kept.size() ? refusal("no such item in the list") : accepted();
              });
        // A string of its own, which the two status handlers copy, since it goes out of scope at
        // the end of each pass.
        const std::string statusKey = std::string(key) + "_status";
        route(QStringLiteral("/api/RestaurantProfile/")
                  + (best ? "GetBestSellingItemsStatus" : "GetRecommendedItemsStatus"),
              get, [this, shopOk, statusKey](const QHttpServerRequest &request) {
                  if (!shopOk(request))
                      return refusal("unknown shop");
                  // The status is wrapped in a list holding one object, so the program reads it
                  // from the first entry of "data".
                  return reply(ok(json::array({{{"status", bioLinkState().value(statusKey, 0)}}})));
              });
        route(QStringLiteral("/api/RestaurantProfile/")
                  + (best ? "UpdateBestSellingItemsStatus" : "UpdateRecommendedItemsStatus"),
              get, [this, shopOk, statusKey](const QHttpServerRequest &request) {
                  const std::optional<long long> status = queryWhole(request, "status");
                  if (!shopOk(request) || !status || (*status != 0 && *status != 1))
                      return refusal("unknown shop, or a status other than 0 or 1");
                  bioLinkState()[statusKey] = *status;
                  return accepted();
              });
    }

    // ----- feedback -----
    route(QStringLiteral("/api/RestaurantProfile/GetShopFeedBack"), get,
          [this, shopOk](const QHttpServerRequest &request) {
              return shopOk(request) ? reply(ok(bioLinkState()["feedback"])) : refusal("unknown shop");
          });
    route(QStringLiteral("/api/RestaurantProfile/DeleteShopFeedBack"), get,
          [this, shopOk](const QHttpServerRequest &request) {
              // The shop is tested first, and the erasing is itself part of the condition: for an
              // unknown shop the second half is not run, so nothing is deleted. The other delete
              // routes written this way depend on the same order.
              if (!shopOk(request) || !eraseId(bioLinkState()["feedback"], queryWhole(request, "id").value_or(-1)))
                  return refusal("no such feedback");
              return accepted();
          });

    // ----- job postings, positions, applications -----
    const auto positionName = [this](long long id) -> std::optional<std::string> {
        // None means there is no such position. The job list shows an empty name then, while a
        // posting that names it is refused.
        json *category = findById(bioLinkState()["job_categories"], id);
        return category ? std::optional<std::string>(text(category->value("position_name", json()))) : std::nullopt;
    };
    route(QStringLiteral("/api/Restauranttree/GetRestaurantJobRequirement"), get,
          [this, shopOk, positionName](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return refusal("unknown shop");
              // A copy again, so that position_name is part of the reply and not of the kept job.
              json rows = bioLinkState()["jobs"];
              for (json &row : rows)
                  row["position_name"] = positionName(row.value("category_id", 0LL)).value_or(std::string());
              return reply(ok(rows));
          });
    // What is wrong with a posting's body, or nothing.
    const auto postingProblem = [positionName](const json &body) -> std::optional<std::string> {
        // The checks build on each other: first the object, then the number types, and only then
        // the values, since the get calls below would throw on a member of another type. The add
        // and update routes share them.
        if (!body.is_object())
            return "the body is not a JSON object";
        // These must be real JSON numbers: 2 passes and "2" does not, which is stricter than
        // wholeOf.
        for (const char *key : {"category_id", "no_of_position", "experience_flag", "resume_required_flag",
                                "cover_latter_required_flag", "cover_letter_type"})
            if (!body.value(key, json()).is_number_integer())
                return std::string(key) + " must be a whole number";
        if (!positionName(body["category_id"].get<long long>()))
            return "no such position";
        if (body["no_of_position"].get<long long>() < 1)
            return "no_of_position must be at least 1";
        // The salaries belong to the text fields: "1800" is accepted, while the number 1800 is
        // refused.
        for (const char *key : {"start_salary", "end_salary", "skills", "description"})
            if (!body.value(key, json()).is_string() || qtext(body[key]).trimmed().isEmpty())
                return std::string(key) + " is required";
        return std::nullopt;
    };
    // Copies the listed fields and drops whatever else the body holds. It reads them without
    // looking whether they exist, so it must run only after postingProblem has found nothing. A
    // new field has to be added in both places.
    const auto postingOf = [](long long id, const json &body) {
        json row{{"id", id}};
        for (const char *key :
             {"category_id", "no_of_position", "experience_flag", "start_salary", "end_salary", "skills", "description",
              "resume_required_flag", "cover_latter_required_flag", "cover_letter_type"})
            row[key] = body[key];
        return row;
    };
    route(QStringLiteral("/api/RestaurantProfile/AddShopJobRequirement"), post,
          [this, shopOk, nextId, postingProblem, postingOf](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              // In the job routes shop_id comes with the query even though the posting is in the
              // body, unlike in the section routes.
              if (!shopOk(request))
                  return refusal("unknown shop");
              if (const auto problem = postingProblem(body))
                  return refusal(*problem);
              bioLinkState()["jobs"].push_back(postingOf(nextId(), body));
              return accepted();
          });
    route(QStringLiteral("/api/RestaurantProfile/UpdateShopJobRequirement"), post,
          [this, shopOk, postingProblem, postingOf](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!shopOk(request))
                  return refusal("unknown shop");
              if (const auto problem = postingProblem(body))
                  return refusal(*problem);
              // The id comes from the body here. The job is then replaced as a whole by a row with
              // the same id, so an update has to send all fields, not just the changed ones.
              const long long id = wholeOf(body.value("id", json())).value_or(-1);
              json *job = findById(bioLinkState()["jobs"], id);
              if (!job)
                  return refusal("no such job");
              *job = postingOf(id, body);
              return accepted();
          });
    route(QStringLiteral("/api/RestaurantProfile/DeleteShopJobRequirement"), del,
          [this, shopOk](const QHttpServerRequest &request) {
              // Applications for the job are left in place; they hold their own copy of the
              // position's name, so they can still be read.
              if (!shopOk(request) || !eraseId(bioLinkState()["jobs"], queryWhole(request, "id").value_or(-1)))
                  return refusal("no such job");
              return accepted();
          });
    route(QStringLiteral("/api/RestaurantProfile/GetShopJobCategories"), get,
          [this, shopOk](const QHttpServerRequest &request) {
              return shopOk(request) ? reply(ok(bioLinkState()["job_categories"])) : refusal("unknown shop");
          });
    route(QStringLiteral("/api/RestaurantProfile/AddShopJobCategories"), get,
          [this, shopOk, nextId](const QHttpServerRequest &request) {
              const QString name = QString::fromStdString(queryValue(request, "position_name")).trimmed();
              if (!shopOk(request) || name.isEmpty())
                  return refusal("unknown shop, or no position_name");
              json &categories = bioLinkState()["job_categories"];
              // The search covers the built-in positions as well: adding "cook" next to "Cook" is
              // accepted but changes nothing.
              for (const json &category : categories)
                  if (qtext(category.value("position_name", json())).compare(name, Qt::CaseInsensitive) == 0)
                      return accepted();   // kept once, under its first spelling
              // default_position 0 marks the position as the shop's own, which is what lets the
              // delete route remove it later.
              categories.push_back({{"id", nextId()},
                                    {"position_name", name.toStdString()},
                                    {"shop_id", QString::fromStdString(queryValue(request, "shop_id")).toLongLong()},
                                    {"default_position", 0}});
              return accepted();
          });
    route(QStringLiteral("/api/RestaurantProfile/DeleteShopJobCategories"), del,
          [this, shopOk](const QHttpServerRequest &request) {
              const long long id = queryWhole(request, "id").value_or(-1);
              json *category = shopOk(request) ? findById(bioLinkState()["job_categories"], id) : nullptr;
              if (!category || category->value("default_position", 0) != 0)
                  return refusal("this position cannot be deleted");
              // A position still used by a job must stay, because the job list looks its name up
              // by this id and would otherwise show none.
              for (const json &job : bioLinkState()["jobs"])
                  if (job.value("category_id", 0LL) == id)
                      return refusal("a job is posted for this position");
              eraseId(bioLinkState()["job_categories"], id);
              return accepted();
          });
    route(QStringLiteral("/api/RestaurantProfile/GetRestaurantJobApply"), get,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request))
                  return refusal("unknown shop");
              // The filter is optional: without job_id, or with one that is not a number, all
              // applications are returned.
              const std::optional<long long> position = queryWhole(request, "job_id");
              json rows = json::array();
              for (const json &application : bioLinkState()["applications"])
                  if (!position || application.value("job_id", 0LL) == *position)
                      rows.push_back(application);
              return reply(ok(rows));
          });
    route(QStringLiteral("/api/RestaurantProfile/DeleteShopJobApplied"), del,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request) || !eraseId(bioLinkState()["applications"], queryWhole(request, "id").value_or(-1)))
                  return refusal("no such application");
              return accepted();
          });

    // ----- testimonials -----
    route(QStringLiteral("/api/Restauranttree/GetRestaurantTestimonials"), get,
          [this, shopOk](const QHttpServerRequest &request) {
              return shopOk(request) ? reply(ok(bioLinkState()["testimonials"])) : refusal("unknown shop");
          });
    route(QStringLiteral("/api/RestaurantProfile/DeleteShopTestimonials"), del,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request) || !eraseId(bioLinkState()["testimonials"], queryWhole(request, "id").value_or(-1)))
                  return refusal("no such testimonial");
              return accepted();
          });
    route(QStringLiteral("/api/RestaurantProfile/UpdateShopTestimonialsStatus"), get,
          [this, shopOk](const QHttpServerRequest &request) {
              json *testimonial = shopOk(request)
                                      ? findById(bioLinkState()["testimonials"], queryWhole(request, "id").value_or(-1))
                                      : nullptr;
              const std::optional<long long> status = queryWhole(request, "status");
              if (!testimonial || !status || (*status != 0 && *status != 1))
                  return refusal("no such testimonial, or a status other than 0 or 1");
              (*testimonial)["status"] = *status;
              return accepted();
          });
    // Shared by adding and updating, so it leaves the photo out: adding handles that after this
    // check and updating does not touch it.
    const auto testimonialProblem = [](const json &body) -> std::optional<std::string> {
        if (!body.is_object())
            return "the body is not a JSON object";
        if (qtext(body.value("user_name", json())).trimmed().isEmpty()
            || qtext(body.value("description", json())).trimmed().isEmpty())
            return "user_name and description are required";
        const json &rating = body.value("rating", json());
        // The rating must be a JSON integer from 1 to 5. The text "5", the fraction 4.5 and a
        // missing rating are all refused. The type is tested first because get would throw on the
        // others.
        if (!rating.is_number_integer() || rating.get<long long>() < 1 || rating.get<long long>() > 5)
            return "rating must be 1 to 5";
        return std::nullopt;
    };
    route(QStringLiteral("/api/RestaurantProfile/AddShopTestimonials"), post,
          [this, nextId, keepUpload, testimonialProblem](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              if (const auto problem = testimonialProblem(body))
                  return refusal(*problem);
              const long long id = nextId();
              // The id is part of the photo's file name, so it is taken before the upload is
              // looked at.
              const std::optional<std::string> photo =
                  keepUpload(body.value("user_photo", json()), QStringLiteral("testimonial_%1").arg(id));
              // Only text that is not base64 is refused. An empty name passes and is kept, since a
              // testimonial needs no photo.
              if (!photo)
                  return refusal("user_photo must be a picture in base64");
              bioLinkState()["testimonials"].push_back({{"id", id},
                                                        {"user_name", text(body["user_name"])},
                                                        {"photo", *photo},
                                                        {"rating", body["rating"]},
                                                        {"description", text(body["description"])},
                                                        {"status", 1}});
              return accepted();
          });
    route(QStringLiteral("/api/RestaurantProfile/UpdateShopTestimonials"), post,
          [this, shopOk, testimonialProblem](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!shopOk(request))
                  return refusal("unknown shop");
              // Must come before the id is read below: it also refuses a body that is not an
              // object, on which value() would throw.
              if (const auto problem = testimonialProblem(body))
                  return refusal(*problem);
              json *testimonial =
                  findById(bioLinkState()["testimonials"], wholeOf(body.value("id", json())).value_or(-1));
              if (!testimonial)
                  return refusal("no such testimonial");
              // The photo changes through its own route only.
              (*testimonial)["user_name"] = text(body["user_name"]);
              (*testimonial)["description"] = text(body["description"]);
              (*testimonial)["rating"] = body["rating"];
              return accepted();
          });
    route(QStringLiteral("/api/RestaurantProfile/UpdateShopTestimonialsImage"), post,
          [this, keepUpload](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              const long long id = wholeOf(body.value("id", json())).value_or(-1);
              json *testimonial = findById(bioLinkState()["testimonials"], id);
              if (!testimonial)
                  return refusal("no such testimonial");
              const std::optional<std::string> photo =
                  keepUpload(body.value("new_photo_file", json()),
                             QStringLiteral("testimonial_%1_%2").arg(id).arg(nextIdOfFiles()));
              // Here a photo is required, unlike when adding, so an empty upload is refused as
              // well.
              if (!photo || photo->empty())
                  return refusal("new_photo_file must be a picture in base64");
              (*testimonial)["photo"] = *photo;
              return accepted();
          });

    // ----- questions and answers -----
    route(QStringLiteral("/api/Restauranttree/GetFaqCategories"), get,
          [this](const QHttpServerRequest &) { return reply(ok(bioLinkState()["faq_categories"])); });
    route(QStringLiteral("/api/Restauranttree/GetFoodShopFaqDetails"), get,
          [this, shopOk](const QHttpServerRequest &request) {
              return shopOk(request) ? reply(ok(bioLinkState()["faqs"])) : refusal("unknown shop");
          });
    // Includes the shop check, with shop_id taken from the body, which is why the add and update
    // routes for questions don't call shopOk.
    const auto faqProblem = [this](const json &body) -> std::optional<std::string> {
        if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
            return "unknown shop";
        if (qtext(body.value("label", json())).isEmpty() || qtext(body.value("description", json())).isEmpty())
            return "label and description are required";
        const json &category = body.value("faq_category_id", json());
        // The category must be sent as a JSON number and be one of the kept ones; "2" as text is
        // refused.
        if (!category.is_number_integer() || !findById(bioLinkState()["faq_categories"], category.get<long long>()))
            return "no such faq_category_id";
        return std::nullopt;
    };
    // Builds the whole row for both adding and updating. It reads the members directly, so
    // faqProblem must have passed the body first.
    const auto faqOf = [this](long long id, const json &body) {
        // Without a readable status the question gets 1; otherwise 1 or "1" gives 1 and every
        // other number gives 0. This holds for updates too: one that leaves status out sets it to
        // 1.
        return json{{"id", id},
                    {"shop_id", QString::fromStdString(text(body["shop_id"])).toLongLong()},
                    {"label", text(body["label"])},
                    {"description", text(body["description"])},
                    {"faq_category_id", body["faq_category_id"]},
                    {"status", wholeOf(body.value("status", json())).value_or(1) == 1 ? 1 : 0}};
    };
    route(QStringLiteral("/api/Restauranttree/AddFoodShopFaqDetails"), post,
          [this, nextId, faqProblem, faqOf](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (const auto problem = faqProblem(body))
                  return refusal(*problem);
              // The id is drawn only after the check has passed, so a refused question uses up no
              // number.
              bioLinkState()["faqs"].push_back(faqOf(nextId(), body));
              return accepted();
          });
    route(QStringLiteral("/api/Restauranttree/UpdateFoodShopFaqDetails"), post,
          [this, faqProblem, faqOf](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (const auto problem = faqProblem(body))
                  return refusal(*problem);
              const long long id = wholeOf(body.value("id", json())).value_or(-1);
              // The row found is overwritten completely and keeps its id and its place in the
              // list.
              json *faq = findById(bioLinkState()["faqs"], id);
              if (!faq)
                  return refusal("no such question");
              *faq = faqOf(id, body);
              return accepted();
          });
    route(QStringLiteral("/api/Restauranttree/UpdateFoodShopFaqStatus"), get,
          [this, shopOk](const QHttpServerRequest &request) {
              json *faq =
                  shopOk(request) ? findById(bioLinkState()["faqs"], queryWhole(request, "id").value_or(-1)) : nullptr;
              const std::optional<long long> status = queryWhole(request, "status");
              if (!faq || !status || (*status != 0 && *status != 1))
                  return refusal("no such question, or a status other than 0 or 1");
              (*faq)["status"] = *status;
              return accepted();
          });
    route(QStringLiteral("/api/Restauranttree/DeleteFoodShopFaq"), del,
          [this, shopOk](const QHttpServerRequest &request) {
              if (!shopOk(request) || !eraseId(bioLinkState()["faqs"], queryWhole(request, "id").value_or(-1)))
                  return refusal("no such question");
              return accepted();
          });
}

// Numbers replacement pictures, apart from the row ids. The image routes put it behind the row's
// id, so a second picture for section 100 is stored as section_100_2.png instead of over
// section_100_1.png, and its address changes with it. Earlier files stay in m_bioLinkFiles.
long long BackendStub::nextIdOfFiles()
{
    json &state = bioLinkState();
    // The demo state has no next_file, so counting starts at 1 and the first call creates the
    // member. It lives inside bio_link and is kept along with the rows that use the names.
    const long long id = state.value("next_file", 1LL);
    state["next_file"] = id + 1;
    return id;
}
