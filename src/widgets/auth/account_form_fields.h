#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QToolButton;
class PasswordFormController;
class SmsCodeController;

// The fields every account form repeats: the phone row with its country-code
// selector, password fields with an eye button, the code row with the
// get-code button and its countdown, the privacy-agreement row, the submit
// button and the back-to-login link. Each is bound to an SMS-code controller:
// every change of a field is copied into the controller at once, and the
// controller's changes update the controls (never the fields' texts).
namespace AccountForm
{

// The measures of the fields: the desktop's, or the mobile page set's (design
// units scaled to the phone frame). Each control takes the set in force when
// it is built.
struct Sizes {
    int fieldHeight; // text fields, the phone row and the code row
    int fieldRadius;
    int selectorWidth;
    int selectorPadding; // the selector's inner margin on the left
    int selectorMenuHeight; // 0: no limit
    int selectorGap; // between the selector and the phone field
    int hintSize;
    QSize codeButton;
    int submitHeight;
    int sideMargin; // of a form that spans the page (mobile)
    int phoneRowAbove;
    int rowAbove;

    static Sizes desktop();
    static Sizes mobile();
    // The mobile set's when PlatformUtils::isMobile, else the desktop's.
    static Sizes current();
};

// A filled text field with a leading icon, as the account pages draw them.
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    enum class Icon { Phone, Lock, Shield, Sms };
    TextField(Icon icon, const QString& hintKey, QWidget* parent = nullptr);
    void retranslate();

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void applyStyle();
    void applyHintColour();
    void fitHint();
    Icon m_icon;
    QString m_hintKey;
    int m_fontPx = 14;
};

// The country-code drop-down of the account forms: the four keys in their
// order; the open list labels each with its translated text (code and region),
// the closed box shows only the selected code. The item data is the key.
class CountrySelector : public QComboBox
{
    Q_OBJECT
public:
    struct Look {
        QSize size;
        int radius;
        int leftPadding;
        int maxVisibleItems;
        int maxMenuHeight;
    };
    // The label of each entry in the open list.
    static constexpr int ListLabelRole = Qt::UserRole + 1;

    CountrySelector(const Look& look, QWidget* parent = nullptr);
    QString selectedKey() const;
    void showPopup() override;

protected:
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void retranslate();
};

// Country-code selector (90 wide) and phone field.
class PhoneRow : public QWidget
{
    Q_OBJECT
public:
    explicit PhoneRow(QWidget* parent = nullptr);
    CountrySelector* selector() const { return m_selector; }
    TextField* field() const { return m_field; }
    QString selectedKey() const;
    // Binds both controls to the controller's phone and country values.
    void bind(PasswordFormController* controller);

signals:
    void selectedKeyChanged(const QString& key);

private:
    CountrySelector* m_selector;
    TextField* m_field;
};

// A password field whose eye button flips the visibility flag it is given.
class PasswordField : public TextField
{
    Q_OBJECT
public:
    PasswordField(const QString& hintKey, QWidget* parent = nullptr);
    QToolButton* eyeButton() const { return m_eye; }
    void setRevealed(bool revealed);
    bool revealed() const { return echoMode() == QLineEdit::Normal; }

signals:
    void eyeClicked();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void updateEye();
    QToolButton* m_eye;
};

// A raised button that shows a spinner instead of its label while busy.
class BusyButton : public QPushButton
{
    Q_OBJECT
public:
    BusyButton(const QString& textKey, QColor background, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // Compact: the get-code button's small label and spinner. Unset, a button
    // 45 or more high is compact.
    void setCompact(bool compact) { m_compact = compact; }
    // The full-size label's pixel size (19 unset); a smaller one darkens the
    // fill as far as ordinary text needs.
    void setLabelPixelSize(int px) { m_labelPx = px; }
    int labelPixelSize() const { return m_labelPx; }
    // The spinner's side while busy (unset: 16 compact, 20 full-size).
    void setSpinnerSide(int px) { m_spinnerSide = px; }
    // The side the spinner is drawn at.
    int spinnerSide() const;
    // The full-size label's weight (bold unset).
    void setLabelWeight(QFont::Weight weight) { m_labelWeight = weight; }
    // A fill its page does not fix is darkened as far as the label needs to
    // read on it; unset, the fill is drawn as given.
    void setFillLifted(bool lifted) { m_lifted = lifted; }
    // The label's and the spinner's colour where the page fixes one (white on
    // a fixed fill); unset, the card colour, which follows the theme.
    void setInk(QColor ink) { m_ink = ink; }
    // An icon of 20 drawn in the label's colour, 8 before the label.
    enum class Lead { None, Person, Wechat };
    void setLeadIcon(Lead lead) { m_lead = lead; }
    // That icon on its own, `side` across, for a label beside a title.
    static QPixmap leadPixmap(Lead lead, const QColor& colour, int side);
    void setTextKey(const QString& key);
    void setLabel(const QString& text); // a label that is not a key

protected:
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    QString m_key;
    QString m_label;
    QColor m_background;
    QColor m_ink;
    std::optional<bool> m_compact;
    int m_labelPx = 19;
    int m_spinnerSide = 0;
    QFont::Weight m_labelWeight = QFont::Bold;
    bool m_lifted = false;
    Lead m_lead = Lead::None;
    bool m_busy = false;
    int m_timer = 0;
    int m_angle = 0;
};

// Code field (at most 6 characters) and the 120 × 45 get-code button.
class CodeRow : public QWidget
{
    Q_OBJECT
public:
    explicit CodeRow(QWidget* parent = nullptr);
    TextField* field() const { return m_field; }
    BusyButton* button() const { return m_button; }
    // Follows the controller's countdown and busy flag; the button press is `request`.
    void bind(SmsCodeController* controller, std::function<void()> request);

private:
    void refresh();
    TextField* m_field;
    BusyButton* m_button;
    SmsCodeController* m_controller = nullptr;
};

// Check box, "privacy_agreement" and the "privacy_policy" link that opens the dialog.
class PrivacyRow : public QWidget
{
    Q_OBJECT
public:
    explicit PrivacyRow(QWidget* parent = nullptr);
    QCheckBox* box() const { return m_box; }
    QLabel* link() const { return m_link; }

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    QCheckBox* m_box;
    QLabel* m_lead;
    QLabel* m_link;
};

// The fixed privacy policy (simplified Chinese in every interface language).
void showPrivacyPolicyDialog(QWidget* parent);
QString privacyPolicyText();

// "Already have an account?" + "Back to Login".
class BackToLoginLink : public QWidget
{
    Q_OBJECT
public:
    BackToLoginLink(const QString& leadKey, QWidget* parent = nullptr);
    QPushButton* button() const { return m_button; }

signals:
    void clicked();

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    QString m_leadKey;
    QLabel* m_lead;
    QPushButton* m_button;
};

// The (new) password field and its confirmation, 20 apart in `column`, each
// with its own eye button, bound to the controller's values.
struct PasswordFields {
    PasswordField* password;
    PasswordField* confirm;
};
PasswordFields addPasswordFields(
    QBoxLayout* column, PasswordFormController* controller, const QString& passwordHintKey, QWidget* parent);

// A full-width submit button that is disabled and shows its spinner while
// the controller is busy.
BusyButton* submitButton(const QString& textKey, const QString& objectName, QColor background, int height,
    SmsCodeController* controller, QWidget* parent);

// A form header in the accent colour (28, bold) and a dimmed subtitle (14).
QLabel* headerLabel(QWidget* parent);
QLabel* subtitleLabel(QWidget* parent);

// The titles of the mobile account pages: design size 35, bold, in the accent
// colour; the subtitle at 15 in the text colour at 70 %.
QLabel* mobileTitleLabel(QWidget* parent);
QLabel* mobileSubtitleLabel(QWidget* parent);

// A text button in the accent colour.
QPushButton* linkButton(const QString& text, int pixelSize, bool extraBold, QWidget* parent);

}
