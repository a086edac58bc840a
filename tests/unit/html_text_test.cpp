// The HTML of question texts as plain text lines.
#include "formats/html_text.h"

#include <gtest/gtest.h>

namespace marvent {
namespace {

TEST(HtmlText, TagsEntitiesBreaksAndWhiteSpace) {
    using Lines = std::vector<std::string>;
    // Each case is the HTML, the lines expected, and whether a line end in the source breaks the
    // line.
    const struct Case {
        std::string_view html;
        Lines lines;
        // When false, a line end is ordinary white space: it and the indentation after it shrink
        // to one blank, so "source\n   text" reads "source text". The case set to true has "line
        // one\nline two", which becomes two lines.
        bool lineEndsBreak = false;
    } cases[] = {
        {"<p>One &amp; <b>two</b></p><p>three<br/>four</p>", {"One & two", "three", "four"}},
        {"<p>\n   Indented source\n   text  </p>", {"Indented source text"}},
        {"a  b   c", {"a  b   c"}},  // blanks typed one after another stay
        {"&lt;tag&gt; &#65;&#x42; &eacute; &nbsp;x", {"<tag> AB \u00e9 \u00a0x"}},
        {"AT&T &unknown; &#xZZ; & alone", {"AT&T &unknown; &#xZZ; & alone"}},  // not entities: as written
        {"1 < 2 and 3 > 2", {"1 < 2 and 3 > 2"}},
        {"<script>x<y</script>kept<style>p{}</STYLE><!-- gone -->", {"kept"}},
        {"<div>a</div><ul><li>b</li><li>c</li></ul>", {"a", "b", "c"}},
        {"line one\nline two<br>three", {"line one", "line two", "three"}, true},
        {"<br><br>x<br><br>", {"", "", "x"}},
    };
    // The last case shows how empty lines are treated: two breaks before x give two empty lines,
    // while those after it give none.
    for (const Case& c : cases) EXPECT_EQ(htmlToText(c.html, c.lineEndsBreak).lines, c.lines) << c.html;
}

TEST(HtmlText, ImagesAreCounted) {
    const PlainText t = htmlToText("<p>See <img src=\"a.png\" alt=\"x\"> and <IMG src='b'/></p>");
    EXPECT_EQ(t.lines, std::vector<std::string>{"See  and"});  // the blanks on both sides of it
    // Capital letters, single quotes and a closing slash make no difference to the count.
    EXPECT_EQ(t.images, 2);
}

TEST(HtmlText, EscapeIsUndoneByTheReader) {
    const std::string text = "a < b && \"c\" > d";
    EXPECT_EQ(htmlEscape(text), "a &lt; b &amp;&amp; &quot;c&quot; &gt; d");
    // The escaped "&lt;" must come back as a character of the text and not open a tag, so the
    // round trip gives the one line unchanged.
    EXPECT_EQ(htmlToText(htmlEscape(text)).lines, std::vector<std::string>{text});
}

}  // namespace
}  // namespace marvent
