// Menu 101, the menu bar: every item in order, and the places other code finds by
// position.
#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/core/resource_tables.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "tests/support/expect_cp932.h"

namespace {

// Compares the menu resource with a flat list in which a depth number stands for nesting: the
// items of a pop-up follow it, one level deeper. One test goes through the list row by row.
// Another reaches pop-ups by position with ChildAt and ChildCount, which work on the same flat
// form. The remaining tests check that a certain command has no item and that other ids find no
// menu.
struct Expected {
  int depth;
  UINT flags;
  UINT id;
  const char* text;  // UTF-8
};

constexpr UINT POP = MF_POPUP;
constexpr UINT SEP = MF_SEPARATOR;

// Pop-ups and separators have id 0. A pop-up ends where the depth falls back: the recent files
// entry at index 6 has depth 1, its one item at index 7 has depth 2, and the separator at index 8
// is at depth 1 again.
const Expected kMenuBar[] = {
    {0, POP, 0, "ファイル(&F)"},
    {1, 0, 40001, "新規作成(&N)\tCtrl+N"},
    {1, 0, 40002, "開く(&O)...\tCtrl+O"},
    {1, 0, 40003, "上書き保存(&S)\tCtrl+S"},
    {1, 0, 40004, "名前を付けて保存(&A)..."},
    {1, SEP, 0, ""},
    {1, POP, 0, "最近使ったファイル(&F)"},
    {2, 0, 40028, "なし"},
    {1, SEP, 0, ""},
    {1, 0, 40005, "終了(&X)\tAlt+F4"},
    {0, POP, 0, "編集(&E)"},
    {1, 0, 40006, "元に戻す(&U)\tCtrl+Z"},
    {1, 0, 40007, "やり直し(R)\tCtrl+Y"},
    {1, SEP, 0, ""},
    {1, 0, 40008, "切り取り(&T)\tCtrl+X"},
    {1, 0, 40009, "コピー(&C)\tCtrl+C"},
    {1, 0, 40010, "貼り付け(&P)\tCtrl+V"},
    {1, 0, 40011, "削除(&D)\tDelete"},
    {1, SEP, 0, ""},
    {1, 0, 40012, "すべて選択(&L)\tCtrl+A"},
    {0, POP, 0, "表示(&V)"},
    {1, POP, 0, "ツール バー(&T)"},
    {2, 0, 40013, "なし(&N)"},
    {2, 0, 40014, "大きいボタン(&L)"},
    {2, 0, 40015, "小さいボタン(&S)"},
    {2, SEP, 0, ""},
    {2, 0, 40016, "ボタンの文字列(&T)"},
    {2, SEP, 0, ""},
    {2, 0, 40017, "カスタマイズ(&C)..."},
    {1, 0, 40018, "ステータス バー(&S)"},
    {1, 0, 40033, "折り返し(&W)\tCtrl+W"},
    {1, SEP, 0, ""},
    {1, 0, 40019, "フォント(&F)..."},
    {0, POP, 0, "検索(&S)"},
    {1, 0, 40021, "検索(&F)...\tCtrl+F"},
    {1, 0, 40022, "次を検索(&N)\tF3"},
    {1, 0, 40023, "前を検索(&P)\tShift+F3"},
    {1, 0, 40024, "ジャンプ(&G)...\tCtrl+G"},
    {1, SEP, 0, ""},
    {1, 0, 40025, "置換(&R)...\tCtrl+R"},
    {0, POP, 0, "ツール(&T)"},
    {1, 0, 40020, "オプション(&O)..."},
    {0, POP, 0, "ヘルプ(&H)"},
    {1, 0, 40027, "バージョン情報(&A)..."},
};

// ASSERT macros return without a value and so cannot be used in a function that returns a
// reference. The exception fails the calling test instead.
const ResMenu& MenuBar() {
  const ResMenu* menu = FindMenuResource(IDR_MENU);
  if (menu == nullptr) {
    throw std::runtime_error("menu 101 missing");
  }
  return *menu;
}

// Index in the flattened table of the position-th item directly inside the pop-up at
// index parent (-1: the menu bar itself), or -1.
int ChildAt(const ResMenu& menu, int parent, int position) {
  int depth = parent < 0 ? 0 : menu.items[parent].depth + 1;
  // Children start right after their parent, and the first item shallower than them ends the
  // pop-up. With parent -1 the walk starts at index 0 and runs to the end of the table.
  for (int i = parent + 1; i < menu.count && menu.items[i].depth >= depth; ++i) {
    // The position counts down at the wanted depth only, so nested items are passed over while
    // separators count. ChildAt(menu, 0, 5) passes indexes 1 to 5 and returns 6.
    if (menu.items[i].depth == depth && position-- == 0) {
      return i;
    }
  }
  return -1;
}

// Asks for position 0, 1, 2 and so on until one is not found, so separators are counted too.
int ChildCount(const ResMenu& menu, int parent) {
  int n = 0;
  while (ChildAt(menu, parent, n) >= 0) {
    ++n;
  }
  return n;
}

TEST(MenuResource, EveryItemInOrderWithItsTextFlagsAndCommand) {
  const ResMenu& menu = MenuBar();
  ASSERT_EQ(menu.count, static_cast<int>(std::size(kMenuBar)));
  for (int i = 0; i < menu.count; ++i) {
    const ResMenuItem& item = menu.items[i];
    const Expected& want = kMenuBar[i];
    SCOPED_TRACE("item " + std::to_string(i) + ": " + want.text);
    EXPECT_EQ(item.depth, want.depth);
    EXPECT_EQ(item.flags, want.flags);
    EXPECT_EQ(item.id, want.id);
    ASSERT_NE(item.text, nullptr);
    EXPECT_EQ(std::string(item.text), Cp932(want.text));
  }
}

TEST(MenuResource, PopUpsSitWhereTheShellLooksForThem) {
  const ResMenu& menu = MenuBar();
  EXPECT_EQ(ChildCount(menu, -1), 6);

  int edit = ChildAt(menu, -1, 1);
  ASSERT_GE(edit, 0);
  EXPECT_EQ(std::string(menu.items[edit].text), Cp932("編集(&E)"));

  int recent = ChildAt(menu, ChildAt(menu, -1, 0), 5);
  ASSERT_GE(recent, 0);
  EXPECT_EQ(menu.items[recent].flags, static_cast<UINT>(MF_POPUP));
  ASSERT_EQ(ChildCount(menu, recent), 1);
  const ResMenuItem& none = menu.items[ChildAt(menu, recent, 0)];
  EXPECT_EQ(none.id, static_cast<UINT>(IDM_FILE_MRU_FIRST));
  EXPECT_EQ(std::string(none.text), Cp932("なし"));

  int toolBar = ChildAt(menu, ChildAt(menu, -1, 2), 0);
  ASSERT_GE(toolBar, 0);
  EXPECT_EQ(menu.items[toolBar].flags, static_cast<UINT>(MF_POPUP));
  // Five commands and two separators.
  EXPECT_EQ(ChildCount(menu, toolBar), 7);
}

TEST(MenuResource, ReplaceNextHasNoItem) {
  const ResMenu& menu = MenuBar();
  for (int i = 0; i < menu.count; ++i) {
    EXPECT_NE(menu.items[i].id, static_cast<UINT>(IDM_SEARCH_REPLACE_NEXT));
  }
}

TEST(MenuResource, OnlyTheMenuBarIsThere) {
  EXPECT_EQ(FindMenuResource(100), nullptr);
  EXPECT_EQ(FindMenuResource(IDR_ACCEL), nullptr);
}

}  // namespace
