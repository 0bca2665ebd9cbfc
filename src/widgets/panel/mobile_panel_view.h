#pragma once

#include "controllers/page_services.h"
#include "controllers/panel/template/panel_status_model.h"

#include <QHash>
#include <QWidget>

#include <memory>

class DeviceRx;
class ElidedLabel;
class MeasuringPanelBase;
class MobilePanelChart;
class MobilePanelList;
class QAbstractButton;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The phone's page of a measuring-panel template family, drawn from the
// family's live core: the first row on the header gradient (top bar, group
// and address, a slot for the family's cards, share expiry, status band),
// the button panel or the bar that shows it again (the choice stored with
// the device's settings), and the view area (chart or list under a control
// row). Full screen keeps only the control bar and the chart or list; it
// limits the screen to portrait, and leaving it allows every orientation
// (or, where the family's phone rules say so, asks for portrait again).
//
// The buttons whose page lives elsewhere (sampling sheet, other settings,
// file sheet, save dialog, cloud history) only emit their signal; the
// others run on the core.
class MobilePanelView : public QWidget
{
    Q_OBJECT
public:
    MobilePanelView(MeasuringPanelBase& core, PageServices services, QWidget* parent = nullptr);
    ~MobilePanelView() override;

    MeasuringPanelBase& core() const { return m_core; }
    // The family's cards go between the group line and the share expiry;
    // a new one replaces (and deletes) the one before; null empties the slot.
    void setCards(QWidget* cards);
    QWidget* cards() const { return m_cards; }

    // What the frame shows now (tests and the page read them).
    QString deviceNameText() const;
    QString deviceIdText() const;
    QString groupText() const;
    QString addressText() const;
    QString expiryText() const;
    // The status band's texts left to right, joined by " | ": link,
    // category, alert points, interval, badge (when any), date and time
    // (when there is a current reading).
    QString statusText() const;
    bool linkShownOnline() const;
    // A button of the panel or the view area by its label key
    // ("pause_measurement", "file_list", ...).
    QAbstractButton* button(const QString& key) const;
    // The bar over the buttons, or in their place while they are hidden.
    QAbstractButton* hideStrip() const;
    bool buttonPanelShown() const;

    bool isFullscreen() const { return m_fullscreen; }
    bool showsWaveform() const { return m_viewIndex == 0; }
    int viewIndex() const { return m_viewIndex; }
    MobilePanelChart* chart() const { return m_chart; }
    MobilePanelList* list() const { return m_list; }

    // The view toggle's choice: 0 the chart, 1 the list; others are ignored.
    void selectView(int index);
    // Chart: the charts start afresh with the newest data; list: eases to the newest row.
    void scrollToLatest();
    void showFullscreen();
    void exitFullscreen();
    void setButtonPanelHidden(bool hidden);
    // A round button in the middle of the button panel (a multimeter's
    // gear), between the left and the right pills; found by button(key).
    // The top bar's title in place of the device's name (a translation key).
    void setTitleKey(const QString& key);
    QAbstractButton* setCentreButton(const QString& key, const std::function<void()>& action);

signals:
    void cloudDataAsked();
    void samplingAsked();
    void settingsAsked();
    void filesAsked();
    void saveAsked();
    // After each redraw of the views at the core's pace.
    void redrawn();

protected:
    void changeEvent(QEvent* e) override;

private:
    QWidget* buildNormalPage();
    QWidget* buildViewArea(QWidget* parent);
    QWidget* buildFullPage();
    void buildViews();
    void connectCore();
    QWidget* buildFirstRow();
    QWidget* buildTopBar(QWidget* parent);
    QWidget* buildStatusBand(QWidget* parent);
    QWidget* buildButtonPanel();
    QWidget* buildControls(bool fullscreen, QWidget* parent);
    QPushButton* addAction(QWidget* parent, const QString& key, const std::function<void()>& action);
    void placeViews();
    void refreshFrame();
    void refreshStatus();
    void refreshButtons();
    void refreshToggles();
    void redrawViews();
    void applyTheme();
    void styleCentreButton();

    MeasuringPanelBase& m_core;
    PageServices m_services;
    PanelStatusModel m_statusModel;
    std::shared_ptr<DeviceRx> m_deviceRx;
    int m_viewIndex = 0;
    bool m_fullscreen = false;

    QStackedLayout* m_pages = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_fullPage = nullptr;
    QFrame* m_firstRow = nullptr;
    ElidedLabel* m_name = nullptr;
    QLabel* m_id = nullptr;
    QWidget* m_groupRow = nullptr;
    QLabel* m_group = nullptr;
    QWidget* m_groupGap = nullptr;
    ElidedLabel* m_address = nullptr;
    QVBoxLayout* m_cardsSlot = nullptr;
    QWidget* m_cards = nullptr;
    QLabel* m_expiry = nullptr;
    QFrame* m_band = nullptr;
    QList<QLabel*> m_statusGlyphs;
    QList<QLabel*> m_statusTexts;
    QWidget* m_batteryItem = nullptr;
    QLabel* m_batteryGlyph = nullptr;
    QLabel* m_batteryText = nullptr;
    QToolButton* m_badge = nullptr;
    QLabel* m_readingTime = nullptr;
    QWidget* m_buttonPanel = nullptr;
    QGridLayout* m_grid = nullptr;
    QString m_centreKey;
    int pillTextUnits() const;
    QString m_titleKey;
    QPushButton* m_hideBar = nullptr;
    QPushButton* m_showBar = nullptr;
    QWidget* m_area = nullptr;
    QVBoxLayout* m_areaColumn = nullptr;
    QVBoxLayout* m_fullColumn = nullptr;
    QStackedWidget* m_views = nullptr;
    MobilePanelChart* m_chart = nullptr;
    MobilePanelList* m_list = nullptr;
    // Both control rows' toggle segments, [chart, list] each.
    QList<QList<QPushButton*>> m_toggles;
    QHash<QString, QAbstractButton*> m_buttons;
};
