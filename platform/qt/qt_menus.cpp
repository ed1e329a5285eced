// The menu bar and pop-up menus.
#include "platform/qt/qt_menus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/core/backend_ui.h"
#include "platform/qt/qt_peers.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_widgets.h"
#include "platform/win32_menu.h"

namespace {

// Removes the items; the sub-menus made for them go too.
void ClearMenu(QMenu* menu) {
  // clear() deletes the actions the menu owns, but a sub-menu owns its own action and would stay
  // behind as a child. Deletion waits for the event loop, as a sub-menu may still be handling an
  // event.
  for (QMenu* sub : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) sub->deleteLater();
  menu->clear();
}

// The menu loop ends when no menu of ours is open any more; moving from one pop-up
// of the bar to the next is not an end.
void CloseSoon(HWND owner) {
  // A pop-up hides before its neighbour shows, so the check waits one turn of the event loop. If
  // another pop-up is active by then, nothing is reported.
  QTimer::singleShot(0, qApp, [owner] {
    if (QApplication::activePopupWidget() == nullptr) Deliver([owner] { MenuClosed(owner); });
  });
}

// Positions are indexes into the source menu and count separators: with New, a separator and Open,
// Open is 2. Sub-menus are added empty here and filled when they are about to show.
void AddItems(QMenu* menu, HWND owner, HMENU source, bool postsCommands) {
  std::vector<MenuItemView> items = MenuItems(source);
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItemView& item = items[i];
    int position = static_cast<int>(i);
    if (item.flags & MF_SEPARATOR) {
      menu->addSeparator();
      continue;
    }
    QString text = FromCp932(item.text);
    bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
    if (item.flags & MF_POPUP) {
      QMenu* sub = menu->addMenu(text);
      sub->setEnabled(enabled);
      HMENU popup = item.popup;
      QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, owner, popup, position, postsCommands] {
        // The owner is told first because it may change the items; only then is the sub-menu
        // emptied and read afresh, with the same postsCommands at every depth.
        MenuPopupOpening(owner, popup, position);
        ClearMenu(sub);
        AddItems(sub, owner, popup, postsCommands);
      });
      // A highlighted sub-menu title is reported as an item of the menu that holds it, not of the
      // pop-up it opens.
      QObject::connect(sub->menuAction(), &QAction::hovered,
                       [owner, source, position] { MenuItemHighlighted(owner, source, position); });
      continue;
    }
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled);
    // Only checked items are made checkable. A click flips Qt's own mark, but the next filling
    // reads the flag again.
    if (item.flags & MF_CHECKED) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    // The id is stored in both modes; without postsCommands no command is reported from here, and
    // this is how the action can still be matched to its item.
    action->setData(static_cast<uint>(item.id));
    UINT id = item.id;
    QObject::connect(action, &QAction::hovered, [owner, source, position] {
      MenuItemHighlighted(owner, source, position);
    });
    if (postsCommands) {
      QObject::connect(action, &QAction::triggered, [owner, id] { Deliver([owner, id] { MenuCommandChosen(owner, id); }); });
    }
  }
}

}  // namespace

// Clears first, so filling the same menu again replaces its items instead of doubling them.
void FillMenu(QMenu* menu, HWND owner, HMENU source, bool postsCommands) {
  ClearMenu(menu);
  AddItems(menu, owner, source, postsCommands);
}

int MenuBarHeight() {
  // Measured once from a throwaway bar holding one title, then kept for the whole run; a later
  // change of font or style does not alter it. At least 1 is returned.
  static int height = [] {
    QMenuBar sample;
    sample.setNativeMenuBar(false);
    sample.addMenu(QString::fromUtf8("\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB(&F)"));
    return std::max(sample.sizeHint().height(), 1);
  }();
  return height;
}

// Takes one of three paths: no menu hides the bar, a menu of the same structure gets new texts and
// states in place, and anything else rebuilds the bar.
void BuildMenuBar(Peer& peer, HMENU menu) {
  if (menu == nullptr) {
    if (peer.menuBar) peer.menuBar->hide();
    LayOutPeer(peer);
    return;
  }
  if (peer.menuBar == nullptr) {
    peer.menuBar = new QMenuBar(peer.outer);
    peer.menuBar->setNativeMenuBar(false);
  }
  HWND owner = peer.hwnd;
  std::vector<MenuItemView> items = MenuItems(menu);
  // The same pop-ups as before: only texts and states change, so an open pop-up stays.
  QList<QAction*> shown = peer.menuBar->actions();
  // Same means equal counts and, position by position, the same pop-up handle or the same command
  // id. A renamed title passes; a title that now opens another pop-up forces a rebuild.
  bool same = static_cast<size_t>(shown.size()) == items.size();
  for (size_t i = 0; same && i < items.size(); ++i) {
    QMenu* popup = shown[static_cast<int>(i)]->menu();
    same = (items[i].flags & MF_POPUP) ? popup && popup->property("ruvoMenu").value<quintptr>() ==
                                                       reinterpret_cast<quintptr>(items[i].popup)
                                       : popup == nullptr && shown[static_cast<int>(i)]->data().toUInt() == items[i].id;
  }
  if (same) {
    for (size_t i = 0; i < items.size(); ++i) {
      QAction* action = shown[static_cast<int>(i)];
      action->setText(FromCp932(items[i].text));
      action->setEnabled(!(items[i].flags & (MF_GRAYED | MF_DISABLED)));
    }
    peer.menuBar->setEnabled(peer.outer->isEnabled());
    return;
  }
  for (QMenu* old : peer.menuBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
  peer.menuBar->clear();
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItemView& item = items[i];
    int position = static_cast<int>(i);
    QString text = FromCp932(item.text);
    bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
    if (item.flags & MF_POPUP) {
      QMenu* popup = peer.menuBar->addMenu(text);
      popup->setEnabled(enabled);
      HMENU source = item.popup;
      // Keeps the source handle on the pop-up as an integer, for the comparison above on the next
      // call.
      popup->setProperty("ruvoMenu", QVariant::fromValue(reinterpret_cast<quintptr>(source)));
      // The program readies the pop-up (greys, checks) each time before it opens.
      QObject::connect(popup, &QMenu::aboutToShow, popup, [popup, owner, source, position] {
        MenuPopupOpening(owner, source, position);
        FillMenu(popup, owner, source, true);
      });
      // Connected for the bar's own pop-ups only, so closing a nested sub-menu does not by itself
      // report an end.
      QObject::connect(popup, &QMenu::aboutToHide, popup, [owner] { CloseSoon(owner); });
      QObject::connect(popup->menuAction(), &QAction::hovered,
                       [owner, menu, position] { MenuItemHighlighted(owner, menu, position); });
      // Filled now as well, so the pop-up has items before its first opening.
      FillMenu(popup, owner, source, true);
    } else if (!(item.flags & MF_SEPARATOR)) {
      // A plain item on the bar acts as a command without a pop-up; its id is also what the
      // comparison above looks at.
      QAction* action = peer.menuBar->addAction(text);
      action->setEnabled(enabled);
      action->setData(static_cast<uint>(item.id));
      UINT id = item.id;
      QObject::connect(action, &QAction::triggered, [owner, id] { Deliver([owner, id] { MenuCommandChosen(owner, id); }); });
    }
  }
  peer.menuBar->setEnabled(peer.outer->isEnabled());
  peer.menuBar->show();
  // Laid out last, once the bar has its items and is shown.
  LayOutPeer(peer);
}
