#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"

#include <QPointer>
#include <QWidget>

class DeviceController;
class HomeCardsModel;
class HomeController;
class QLineEdit;
class QToolButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QVariantAnimation;
class PullToRefreshArea;
class ReorderableGrid;
class DeviceCardDesktop;
class DeviceListDesktopDrawer;
class UserMenuDesktopDrawer;
class FrameCoalescer;

// The page of "/home" after sign-in: the device-list panel on the left, the
// centre (top bar with statistics, search and refresh over a pull-to-refresh
// grid of live device cards) and the user-menu panel on the right. It owns no
// device data: it reads DeviceController and HomeController, and hands the
// services its factory gave it on to its panels and cards.
//
// The grid rebuilds only on list-level changes (the registry's version
// counter, the home cards, the filters); a card follows its own device.
// Only the cards near what the area shows are built, so ten thousand home
// cards cost what a screenful does.
class HomeDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit HomeDesktopPage(PageServices services, QWidget* parent = nullptr);
    ~HomeDesktopPage() override;

    // floor((width − 32) / 396) clamped to 1 … 10.
    static int columnCountForWidth(int width);
    // "desktop_cards_" + number of cards + "_" + number of distinct ids.
    static QString gridIdentityFor(const QStringList& deviceIds);

    QString gridIdentity() const { return m_identity; }
    int gridBuilds() const { return m_gridBuilds; }
    int listRebuilds() const { return m_listRebuilds; }
    // The ids of the grid's cells, in card order (built or not).
    QStringList shownDeviceIds() const;
    // The cards built so far, in card order.
    QList<DeviceCardDesktop*> builtCards() const;
    // A device's card, built now if it was not (and kept while it is shown);
    // null for a device not shown.
    DeviceCardDesktop* cardFor(const QString& deviceId) const;
    ReorderableGrid* grid() const { return m_grid; }
    PullToRefreshArea* refreshArea() const { return m_area; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* searchClearButton() const { return m_clear; }
    QToolButton* leftPanelButton() const { return m_leftButton; }
    QToolButton* rightPanelButton() const { return m_rightButton; }
    QToolButton* refreshButton() const { return m_refresh; }
    QString statisticText() const; // "total online offline"
    QLabel* emptyLabel() const { return m_empty; }
    DeviceListDesktopDrawer* leftPanel() const;
    UserMenuDesktopDrawer* rightPanel() const;
    int leftSlotWidth() const;
    int rightSlotWidth() const;
    FrameCoalescer* coalescer() const { return m_coalescer; }

    // What the grid reports after a drag.
    void onReorder(int oldIndex, int newIndex);

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps: the side slots and the centre, the card area,
    // the panels' animations and what the page follows.
    QVBoxLayout* buildSlots();
    void buildCardArea(QVBoxLayout* column);
    void buildPanelAnimations();
    void followControllers();
    void buildTopBar(QWidget* centre);
    // The search field with its clear button, bound to the registry's keyword.
    void buildSearchField(QWidget* parent);
    void retranslate();
    void restyle();
    void rebuildCards();
    void updateCounts();
    void updateColumns();
    void syncPanels(bool animate);
    void openCard(const QString& deviceId);

    PageServices m_services;
    DeviceController* m_deviceController = nullptr;
    HomeController* m_homeController = nullptr;
    FrameCoalescer* m_coalescer = nullptr;
    HomeCardsModel* m_cardsModel = nullptr;
    QWidget* m_leftSlot = nullptr;
    QWidget* m_rightSlot = nullptr;
    QPointer<DeviceListDesktopDrawer> m_leftPanel;
    QPointer<UserMenuDesktopDrawer> m_rightPanel;
    QVariantAnimation* m_leftAnim = nullptr;
    QVariantAnimation* m_rightAnim = nullptr;
    QWidget* m_topBar = nullptr;
    QToolButton* m_leftButton = nullptr;
    QToolButton* m_rightButton = nullptr;
    QToolButton* m_refresh = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clear = nullptr;
    QLabel* m_statLabels[3] = {};
    QLabel* m_statCounts[3] = {};
    QWidget* m_statIcons[3] = {};
    PullToRefreshArea* m_area = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_gridPage = nullptr;
    ReorderableGrid* m_grid = nullptr;
    QLabel* m_empty = nullptr;
    QList<int> m_shown; // the grid's cells: indices into the cards model's devices
    QString m_identity;
    int m_gridBuilds = 0;
    int m_listRebuilds = 0;
};
