// The string table: every text byte for byte, the ids that must be missing, and the
// buffers the texts are loaded into.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/expect_cp932.h"
#include "platform/core/resource_tables.h"
#include "resources/resource.h"

namespace {

struct Expected {
  UINT id;
  const char* text;  // UTF-8
};

const Expected kStrings[] = {
    {1, "無題"},
    {2, "(更新)"},
    {3, "(変更不可)"},
    {4, "かのり"},
    {5, "テキストファイル(*.TXT)|*.txt"},
    {6, "すべてのファイル(*.*)|*.*"},
    {7, "%s への変更を保存しますか？"},
    {8, "%s の保存に失敗しました。"},
    {9, "%s の読み込みに失敗しました。"},
    {10, "\n[最近使ったファイル]から削除します。"},
    {11, "複数のファイルをドロップすることはできません。"},
    {12, "%d個の文字列を置換しました。"},
    {13, "オプション"},
    {20, " %d行 %d桁"},
    {21, " 0x%02X"},
    {22, " 0x%02X%02X"},
    {23, "レディ"},
    {24, "なし"},
    {50, "新規作成"},
    {51, "開く"},
    {52, "保存"},
    {53, "切り取り"},
    {54, "コピー"},
    {55, "貼り付け"},
    {56, "元に戻す"},
    {57, "やり直し"},
    {58, "検索"},
    {59, "削除"},
    {60, "置換"},
    {40001, "新規にファイルを作成します。"},
    {40002, "既存のファイルを開きます。"},
    {40003, "作業中のファイルを保存します。"},
    {40004, "作業中のファイルに名前を付けて保存します。"},
    {40005, "ruvoを終了します。"},
    {40006, "直前に行った動作を元に戻します。"},
    {40007, "直前に行った元に戻すを元に戻します。"},
    {40008, "選択範囲を切り取ってクリップボードに保存します。"},
    {40009, "選択範囲をコピーしてクリップボードに保存します。"},
    {40010, "クリップボードの内容を挿入します。"},
    {40011, "選択範囲または文字を削除します。"},
    {40012, "ファイル全体を選択します。"},
    {40013, "ツール バーを非表示にします。"},
    {40014, "大きいボタンのツール バーを表示します。"},
    {40015, "小さいボタンのツール バーを表示します。"},
    {40016, "ツール バーのボタンの文字列の表示/非表示を切り替えます。"},
    {40017, "ツール バーをカスタマイズします。"},
    {40018, "ステータス バーの表示/非表示を切り替えます。"},
    {40019, "表示フォントを変更します。"},
    {40020, "オプションを変更します。"},
    {40021, "指定した文字列を検索します。"},
    {40022, "下方向に検索します。"},
    {40023, "上方向に検索します。"},
    {40024, "指定した位置に移動します。"},
    {40025, "指定した文字列を他の文字列に置換します。"},
    {40028, "指定のファイルを開きます。"},
    {40029, "指定のファイルを開きます。"},
    {40030, "指定のファイルを開きます。"},
    {40031, "指定のファイルを開きます。"},
    {40032, "指定のファイルを開きます。"},
};

std::string Text(UINT id) {
  const ResString* s = FindStringResource(id);
  return s == nullptr || s->text == nullptr ? std::string("<missing>") : std::string(s->text);
}

TEST(StringResource, EveryTextIsTheExpectedCp932) {
  for (const Expected& want : kStrings) {
    SCOPED_TRACE("string " + std::to_string(want.id));
    EXPECT_EQ(Text(want.id), Cp932(want.text));
  }
}

TEST(StringResource, SampleBytesAsStored) {
  EXPECT_EQ(Text(IDS_UNTITLED), "\x96\xB3\x91\xE8");                     // 無題
  EXPECT_EQ(Text(IDS_ASK_SAVE).substr(Text(IDS_ASK_SAVE).size() - 2), "\x81\x48");  // full-width ?
  EXPECT_EQ(Text(IDS_RECENT_REMOVED)[0], '\n');
  EXPECT_EQ(Text(IDS_CHAR_CODE_DOUBLE), " 0x%02X%02X");
  // 表 ends in the byte of a backslash; it must come through as a plain byte
  EXPECT_EQ(Text(IDM_VIEW_FONT).substr(0, 2), "\x95\x5C");
}

TEST(StringResource, IdsWithoutAStringAreMissing) {
  for (UINT id : {0u, 14u, 19u, 25u, 49u, 61u, 40026u, 40027u, 40034u, 40100u, 50000u}) {
    EXPECT_EQ(FindStringResource(id), nullptr) << id;
  }
}

// Each text must fit, with its NUL, the buffer its caller loads it into.
TEST(StringResource, TextsFitTheirLoadBuffers) {
  struct Limit {
    UINT id;
    size_t bytes;
  };
  const Limit limits[] = {
      {5, 32}, {6, 32}, {7, 64}, {8, 64}, {9, 64}, {11, 324}, {12, 64}, {13, 32}, {20, 32}, {24, 32},
      {80, 256}, {81, 256}, {82, 256}, {83, 256},
  };
  for (const Limit& limit : limits) {
    EXPECT_LT(Text(limit.id).size(), limit.bytes) << "string " << limit.id;
  }
  for (UINT id = IDS_BUTTON_FIRST; id <= IDS_BUTTON_LAST; ++id) {
    EXPECT_LT(Text(id).size(), 31u) << "string " << id;  // a zeroed 32-byte buffer keeps two NULs
  }
}

// The longest read failure message: string 9 with a 259-byte path, then string 10,
// fills the 324-byte message buffer exactly.
TEST(StringResource, LongestReadFailureFillsTheMessageBuffer) {
  size_t format = Text(IDS_READ_FAILED).size() - std::strlen("%s");
  EXPECT_EQ(format + 259 + Text(IDS_RECENT_REMOVED).size() + 1, 324u);
}

}  // namespace
