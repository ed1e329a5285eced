// Row breaks of a line against a plain model of the breaking rules, and a few
// breaks stated by hand so that the model itself is pinned down.
#include "view/wrap_rows.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/support/sjis_model.h"

namespace {

// The rules, brute force: a row ends at the last place it may end among those
// that fit (the content width, or the whole window for one character that may
// not begin a row); with no such place it breaks where the row is full.
enum ModelKind { PLAIN, NO_START, NO_END, WORD };

const std::string kNoStart = "、。，．・：；？！ヽヾゝゞー々’”）〕］｝〉》」』】"
                             "ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
const std::string kNoEnd = "‘“（〔［｛〈《「『【";

// The fixture texts are written in the source's encoding; each becomes CP932
// through this table of the characters they use.
struct Pair { const char* utf8; const char* sjis; };
const Pair kCodes[] = {
    {"、", "\x81\x41"}, {"。", "\x81\x42"}, {"，", "\x81\x43"}, {"．", "\x81\x44"}, {"・", "\x81\x45"},
    {"：", "\x81\x46"}, {"；", "\x81\x47"}, {"？", "\x81\x48"}, {"！", "\x81\x49"}, {"ヽ", "\x81\x52"},
    {"ヾ", "\x81\x53"}, {"ゝ", "\x81\x54"}, {"ゞ", "\x81\x55"}, {"ー", "\x81\x5b"}, {"々", "\x81\x58"},
    {"’", "\x81\x66"},  {"”", "\x81\x68"},  {"）", "\x81\x6a"}, {"〕", "\x81\x6c"}, {"］", "\x81\x6e"},
    {"｝", "\x81\x70"}, {"〉", "\x81\x72"}, {"》", "\x81\x74"}, {"」", "\x81\x76"}, {"』", "\x81\x78"},
    {"】", "\x81\x7a"}, {"‘", "\x81\x65"},  {"“", "\x81\x67"},  {"（", "\x81\x69"}, {"〔", "\x81\x6b"},
    {"［", "\x81\x6d"}, {"｛", "\x81\x6f"}, {"〈", "\x81\x71"}, {"《", "\x81\x73"}, {"「", "\x81\x75"},
    {"『", "\x81\x77"}, {"【", "\x81\x79"}, {"ぁ", "\x82\x9f"}, {"ぃ", "\x82\xa1"}, {"ぅ", "\x82\xa3"},
    {"ぇ", "\x82\xa5"}, {"ぉ", "\x82\xa7"}, {"っ", "\x82\xc1"}, {"ゃ", "\x82\xe1"}, {"ゅ", "\x82\xe3"},
    {"ょ", "\x82\xe5"}, {"ゎ", "\x82\xec"}, {"ァ", "\x83\x40"}, {"ィ", "\x83\x42"}, {"ゥ", "\x83\x44"},
    {"ェ", "\x83\x46"}, {"ォ", "\x83\x48"}, {"ッ", "\x83\x62"}, {"ャ", "\x83\x83"}, {"ュ", "\x83\x85"},
    {"ョ", "\x83\x87"}, {"ヮ", "\x83\x8e"}, {"ヵ", "\x83\x95"}, {"ヶ", "\x83\x96"}, {"あ", "\x82\xa0"},
    {"い", "\x82\xa2"}, {"う", "\x82\xa4"}, {"え", "\x82\xa6"}, {"お", "\x82\xa8"}, {"か", "\x82\xa9"},
    {"き", "\x82\xab"}, {"く", "\x82\xad"}, {"日", "\x93\xfa"}, {"本", "\x96\x7b"}, {"語", "\x8c\xea"},
    {"文", "\x95\xb6"}, {"章", "\x8f\xcd"}, {"カ", "\x83\x4a"}, {"タ", "\x83\x5e"}, {"ナ", "\x83\x69"},
    {"表", "\x95\x5c"},
};

// CP932 of a fixture text: table characters become their pairs, ASCII stays.
std::string Sjis(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    bool found = false;
    for (const Pair& p : kCodes) {
      const std::string u = p.utf8;
      if (utf8.compare(i, u.size(), u) == 0) {
        out += p.sjis;
        i += u.size();
        found = true;
        break;
      }
    }
    if (!found) ADD_FAILURE() << "no code for the text at byte " << i;
    if (!found) return out;
  }
  return out;
}

bool InSet(const std::string& set, const std::string& sjisChar) {
  for (size_t i = 0; i + 1 < set.size(); i += 2)
    if (set.compare(i, 2, sjisChar) == 0) return true;
  return false;
}

struct ModelChar {
  size_t byte;
  int column;
  ModelKind kind;
};

ModelKind KindOf(const std::string& ch) {
  if (ch.size() == 2) {
    static const std::string noStart = Sjis(kNoStart);
    static const std::string noEnd = Sjis(kNoEnd);
    if (InSet(noStart, ch)) return NO_START;
    if (InSet(noEnd, ch)) return NO_END;
    return PLAIN;
  }
  const char c = ch[0];
  if (std::string(")]},.:;?!").find(c) != std::string::npos) return NO_START;
  if (std::string("([{").find(c) != std::string::npos) return NO_END;
  if (std::isalnum(static_cast<unsigned char>(c))) return WORD;
  return PLAIN;
}

// Characters with their starts; entry n is the end of the text.
std::vector<ModelChar> Decode(const std::string& text, int tab) {
  std::vector<ModelChar> out;
  for (size_t i = 0; i < text.size();) {
    size_t size = ModelCharSize(text, i);
    out.push_back({i, ModelWidth(text.substr(0, i), tab), KindOf(text.substr(i, size))});
    i += size;
  }
  out.push_back({text.size(), ModelWidth(text, tab), PLAIN});
  return out;
}

// Start bytes and columns of the rows.
std::vector<std::pair<size_t, int>> ModelRows(const std::string& text, int tab, int window) {
  const std::vector<ModelChar> c = Decode(text, tab);
  const size_t n = c.size() - 1;
  const int content = window > 3 ? window - 2 : 1;
  std::vector<std::pair<size_t, int>> rows = {{0, 0}};
  size_t s = 0;
  while (s < n) {
    size_t full = s + 1;
    while (full < n && c[full + 1].column - c[s].column <= content) ++full;
    size_t hang = full;
    if (full < n && c[full].kind == NO_START && c[full + 1].column - c[s].column <= window) ++hang;
    if (hang == n) break;
    size_t end = hang;
    while (end > s && (c[end].kind == NO_START || c[end - 1].kind == NO_END ||
                       (c[end - 1].kind == WORD && c[end].kind == WORD)))
      --end;
    if (end == s) end = hang;
    rows.push_back({c[end].byte, c[end].column});
    s = end;
  }
  return rows;
}

std::vector<std::pair<size_t, int>> EngineRows(const std::string& text, int tab, int window) {
  std::vector<std::pair<size_t, int>> out;
  int index = 0;
  for (const ColumnPlace& p : BreakRows(text.data(), static_cast<uint32_t>(text.size()), tab, window)) {
    out.push_back({p.byte, static_cast<int>(p.column)});
    EXPECT_EQ(p.charIndex, ModelChars(text.substr(0, p.byte))) << "row " << index;
    ++index;
  }
  return out;
}

const char* const kParagraphs[] = {
    "あいうえおかきくあいうえおかきく",
    "あいう、えお。かき」く「あい『う』えおか（き）く",
    "あいうえ。」かきくあいう「「えおかき",
    "きゃっかくきょうおぁぃぅぇぉゎ、カッタァィゥェォャュョヮヵヶ",
    "カーナー々ゝゞヽヾ・：；？！，．々ー",
    "日本語 word and words123 in text, (see) [it] {too}. done!",
    "日本supercalifragilisticexpialidocious語文章",
    "a\tb\t\tあ\tい\tword\t「う」\t",
    "xあいうえおかきく日本語文章表あいうえおかきく",
    "【表】〔文〕〈章〉《本》［日］｛語｝“あ”‘い’",
    "「「「「「「「「「「「「」」」」」」」」」」」」",
    "abc(def)ghi[jkl]mno{pqr}stu,vwx.yz:AB;CD?EF!",
};

TEST(WrapRows, BreaksMatchTheModelAtEveryWidth) {
  for (const char* paragraph : kParagraphs) {
    const std::string text = Sjis(paragraph);
    for (int tab : {1, 4, 8}) {
      for (int window = 1; window <= 30; ++window) {
        EXPECT_EQ(EngineRows(text, tab, window), ModelRows(text, tab, window))
            << paragraph << " tab " << tab << " window " << window;
      }
    }
  }
}

// Each case: the text with '|' where the rows break, in a window of 10 columns
// (8 before the two kept for a hanging character).
TEST(WrapRows, BreaksStatedByHand) {
  const std::pair<const char*, int> cases[] = {
      {"あいうえ|おかきく", 10},      // full at 8 columns
      {"あいうえ。|おかき", 10},      // the full stop hangs
      {"あいう|え。」か", 10},        // two that may not begin: the last kana goes along
      {"あいう|「えおか", 10},        // an opening bracket never ends a row
      {"ab |abcdefgh", 10},           // a word goes whole to the next row
      {"abcdefgh|ijkl", 10},          // a word wider than a row is split
      {"あいうえぁ|い", 10},          // small kana hang too
      {"あいうー|い", 8},             // 6 columns: the long-vowel mark hangs
      {"a\t|\t", 6},                  // tab 4: the second tab would reach column 8
      {"xあいう|えお", 9},            // 7 columns: え would take 8
  };
  for (const auto& [marked, window] : cases) {
    std::string text;
    std::vector<size_t> expected = {0};
    for (const char* p = marked; *p; ++p) {
      if (*p == '|') {
        expected.push_back(Sjis(text).size());
        continue;
      }
      text += *p;
    }
    std::vector<size_t> got;
    const std::string sjis = Sjis(text);
    for (const ColumnPlace& p : BreakRows(sjis.data(), static_cast<uint32_t>(sjis.size()), 4, window))
      got.push_back(p.byte);
    EXPECT_EQ(got, expected) << marked;
  }
}

TEST(WrapRows, NextRowStartWalksTheSameRows) {
  const std::string text = Sjis(kParagraphs[1]) + Sjis(kParagraphs[5]);
  const auto rows = BreakRows(text.data(), static_cast<uint32_t>(text.size()), 4, 12);
  ASSERT_GT(rows.size(), 3u);
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    const ColumnPlace next = NextRowStart(text.data(), static_cast<uint32_t>(text.size()), 4, 12, rows[i]);
    EXPECT_EQ(next.byte, rows[i + 1].byte);
  }
  EXPECT_EQ(NextRowStart(text.data(), static_cast<uint32_t>(text.size()), 4, 12, rows.back()).byte, text.size());
}

// Breaking again after an edit keeps what it can and must give what breaking
// the edited text whole gives.
TEST(WrapRows, BreakingAgainAfterAnEditMatchesBreakingTheWholeText) {
  std::string text;
  for (const char* paragraph : kParagraphs) text += Sjis(paragraph);
  while (text.size() < 20000) text += text;
  const std::string pieces[] = {"x", "\x82\xa0", "\t", "\x81\x42", "word ", ""};
  for (int window : {12, 40, 81}) {
    const auto rows = BreakRows(text.data(), static_cast<uint32_t>(text.size()), 4, window);
    for (size_t at : {size_t{0}, size_t{1}, text.size() / 3, text.size() / 2 + 1, text.size() - 3, text.size()}) {
      for (const std::string& put : pieces) {
        for (size_t cut : {size_t{0}, size_t{1}, size_t{2}}) {
          if (at + cut > text.size()) continue;
          const std::string edited = text.substr(0, at) + put + text.substr(at + cut);
          const auto n = static_cast<uint32_t>(edited.size());
          const auto again = BreakRowsAgain(text.data(), static_cast<uint32_t>(text.size()), rows, edited.data(), n, 4, window);
          const auto whole = BreakRows(edited.data(), n, 4, window);
          ASSERT_EQ(again.size(), whole.size()) << window << " " << at << " " << cut;
          for (size_t r = 0; r < whole.size(); ++r) {
            ASSERT_EQ(again[r].byte, whole[r].byte) << window << " " << at << " " << cut << " row " << r;
            ASSERT_EQ(again[r].charIndex, whole[r].charIndex);
            ASSERT_EQ(again[r].column, whole[r].column);
          }
        }
      }
    }
  }
}

TEST(WrapRows, EmptyAndShortTextsHaveOneRow) {
  EXPECT_EQ(BreakRows("", 0, 4, 10).size(), 1u);
  EXPECT_EQ(BreakRows("abc", 3, 4, 10).size(), 1u);
  // A lone lead byte at the end is one single-byte character.
  EXPECT_EQ(BreakRows("\x82", 1, 4, 1).size(), 1u);
}

}  // namespace
