// CSV fields written and read back, with the places of faults.
#include "formats/csv.h"

#include <gtest/gtest.h>

namespace marvent {
namespace {

// A separator, a quote, a leading blank or a line break brings quotes, and inner quotes are
// doubled. An empty field stays bare.
TEST(Csv, FieldsAreQuotedOnlyWhereTheyNeedIt) {
    EXPECT_EQ(csvRow({"a", "b,c", "say \"hi\"", " x", "two\nlines", ""}),
              "a,\"b,c\",\"say \"\"hi\"\"\",\" x\",\"two\nlines\",\r\n");
    EXPECT_EQ(csvField("a;b", ';'), "\"a;b\"");
    EXPECT_EQ(csvField("a,b", ';'), "a,b");
}

TEST(Csv, ReadsBackWhatItWritesWithPlaces) {
    const std::string text = csvRow({"é1", "b,c", "say \"hi\""}) + "\n" + csvRow({"two\r\nlines", "", "z"});
    std::vector<CsvFault> faults;
    const auto rows = readCsv("\xEF\xBB\xBF" + text, ',', faults);
    EXPECT_TRUE(faults.empty());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fields[2].text, "say \"hi\"");
    EXPECT_EQ(rows[0].fields[1].column, 4);  // characters, not bytes: é is one
    EXPECT_EQ(rows[1].line, 3);
    // The CR LF inside the quoted field comes back as a single LF.
    EXPECT_EQ(rows[1].fields[0].text, "two\nlines");
    EXPECT_EQ(rows[1].fields[1].text, "");
    EXPECT_EQ(rows[1].fields[2].line, 4);
    EXPECT_EQ(rows[1].fields[2].column, 9);
}

TEST(Csv, FaultsAreLocated) {
    // In turn: a quote inside a bare field, text after a closing quote, and a quote never closed,
    // which is placed at its opening.
    struct Case {
        std::string_view text;
        int line, column;
    } cases[] = {
        {"a,b\"c\n", 1, 4},
        {"a,\"b\"c\n", 1, 6},
        {"a\nb,\"open\n", 2, 3},
    };
    for (const Case& c : cases) {
        std::vector<CsvFault> faults;
        readCsv(c.text, ',', faults);
        ASSERT_EQ(faults.size(), 1u) << c.text;
        EXPECT_EQ(faults[0].line, c.line) << c.text;
        EXPECT_EQ(faults[0].column, c.column) << c.text;
    }
}

// Only the first row counts, and separators inside quotes do not. With one of each, or none, the
// comma wins.
TEST(Csv, SeparatorFromTheHeaderRow) {
    EXPECT_EQ(detectSeparator("a;b;c\n1,5;2"), ';');
    EXPECT_EQ(detectSeparator("a,b;c\n"), ',');
    EXPECT_EQ(detectSeparator("\"x,y\";b\n"), ';');
    EXPECT_EQ(detectSeparator("single\n"), ',');
}

}  // namespace
}  // namespace marvent
