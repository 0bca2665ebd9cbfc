#pragma once

#include "controllers/page_services.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class DeviceCardMobile;
class DeviceController;
class FrameCoalescer;
class HomeCardsModel;
class ImageCarousel;
class PullToRefreshArea;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;
class ReorderableGrid;

// The phone's "/home": a top bar (device-list button, search field, online
// and total device counts, user-menu button) over one pull-to-refresh column
// holding the image carousel and the home cards, which a long press picks up
// to reorder; two round buttons to the top and the bottom of a long list
// while it scrolls. When it is first shown and whenever the application comes
// back to the foreground it looks for a device-share text on the clipboard
// and offers to accept it.
//
// The page owns no device data: it reads DeviceController. Cards are built
// as they scroll into view; a card follows its own device.
class HomeMobilePage : public QWidget
{
    Q_OBJECT
public:
    explicit HomeMobilePage(QWidget* parent = nullptr); // the registry's services
    explicit HomeMobilePage(PageServices services, QWidget* parent = nullptr);
    ~HomeMobilePage() override;

    // What the side buttons open: the device-list and user-menu drawers
    // (tests may put something else here).
    std::function<void()> openDeviceListDrawer;
    std::function<void()> openUserMenuDrawer;

    // "device_cards_" + number of cards + "_" + their ids joined with ",".
    static QString gridKeyFor(const QStringList& deviceIds);
    QString gridKey() const { return m_gridKey; }
    QStringList shownDeviceIds() const;
    // The card of a device once it has scrolled into view, else null.
    DeviceCardMobile* cardFor(const QString& deviceId) const;
    QList<DeviceCardMobile*> builtCards() const;
    ReorderableGrid* grid() const { return m_grid; }
    PullToRefreshArea* refreshArea() const { return m_area; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* deviceListButton() const { return m_leftButton; }
    QToolButton* userMenuButton() const { return m_rightButton; }
    QString countText() const; // "online/total"
    QLabel* emptyLabel() const { return m_empty; }
    ImageCarousel* carousel() const;
    int carouselRequests() const { return m_carouselRequests; }
    QString carouselKey() const { return m_carouselKey; }
    bool scrollButtonsShown() const;
    QToolButton* toTopButton() const { return m_toTop; }
    QToolButton* toBottomButton() const { return m_toBottom; }

    // The clipboard check; a check while another runs (or its dialog is
    // open) does nothing.
    QCoro::Task<void> checkClipboard();
    bool isCheckingClipboard() const { return m_checkingClipboard; }
    // The application's lifecycle: back in the foreground, the check runs.
    void onApplicationStateChanged(Qt::ApplicationState state);
    // What the grid reports after a drag.
    void onReorder(int oldIndex, int newIndex);
    void hideKeyboard();

    static constexpr int kCardHeight = 180;
    static constexpr int kCardSpacing = 16;
    static constexpr int kScrollButtonsAfter = 10; // cards beyond which the buttons show
    static constexpr int kRoomUnderCards = 150; // the to-bottom button's place at the list's end
    static constexpr int kScrollButtonMs = 2000;

signals:
    // The clipboard check is done (it showed a dialog or not).
    void clipboardChecked();
    void cardsRebuilt();

protected:
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CardSlot;
    void buildTopBar(QVBoxLayout* column);
    void buildMainArea(QVBoxLayout* column);
    void buildScrollButtons();
    void followControllers();
    void retranslate();
    void restyle();
    void updateCount();
    void rebuildCards();
    void fitCardsToWidth();
    QList<CardSlot*> builtSlots() const;
    void updateCarousel();
    QCoro::Task<void> loadCarousel(QString key);
    void sizeCarouselBox();
    void onScroll(bool byUser);
    void placeScrollButtons();
    // The first spot like `wanted` that overlaps nothing in `shown`; none
    // where the main area holds none.
    std::optional<QRect> clearSpot(QRect wanted, const QList<QRect>& shown) const;
    void openCard(const QString& deviceId);
    QCoro::Task<void> handleShareCode(QString text);
    QCoro::Task<void> loadUserInfo();
    void scrollToTop();
    void scrollToBottom();

    PageServices m_services;
    QPointer<DeviceController> m_devices;
    FrameCoalescer* m_coalescer = nullptr;
    HomeCardsModel* m_cards = nullptr;
    QWidget* m_topBar = nullptr;
    QToolButton* m_leftButton = nullptr;
    QToolButton* m_rightButton = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_count = nullptr;
    QWidget* m_blankFocus = nullptr;
    QWidget* m_main = nullptr;
    PullToRefreshArea* m_area = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_carouselBox = nullptr;
    QPointer<ImageCarousel> m_carousel;
    QString m_carouselKey;
    int m_carouselRequests = 0;
    QWidget* m_cardBlock = nullptr;
    ReorderableGrid* m_grid = nullptr;
    QLabel* m_empty = nullptr;
    QString m_gridKey;
    QToolButton* m_toTop = nullptr;
    QToolButton* m_toBottom = nullptr;
    QTimer* m_scrollButtonTimer = nullptr;
    bool m_showScrollButtons = false;
    bool m_placeButtonsQueued = false;
    int m_lastScrollValue = 0;
    std::optional<QString> m_lastClipboardText;
    bool m_checkingClipboard = false;
    bool m_firstShown = false;
};
