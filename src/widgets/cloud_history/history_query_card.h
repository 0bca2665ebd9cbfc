#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>

class CloudHistoryController;
class HistoryQueryModel;
class LanguageController;
class QCheckBox;
class QComboBox;
class QLayout;
class QVBoxLayout;
class QLabel;
class QColor;
class QPixmap;
class QPushButton;

// The query card of a history page: the range fields (each opens the
// date-and-time picker), the marked-only box, the interval help, the quick
// ranges and the query, download and e-mail buttons. It is a view on its
// HistoryQueryModel: the fields show the model's values whoever changes them,
// and every button is always enabled.
class HistoryQueryCard : public QFrame
{
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> quick;
        std::function<void()> download;
        std::function<void()> email;
    };

    // Phone: the card of a phone's width, the interval help and the quick
    // ranges on a line under the marked-only box, the card's picture at the
    // right of the fields.
    enum class Form { Desktop, Phone };
    // The picker's texts follow language (none: the "system" setting).
    HistoryQueryCard(CloudHistoryController& controller, Actions actions, LanguageController* language,
        QWidget* parent = nullptr, Form form = Form::Desktop);

    HistoryQueryModel* model() const { return m_model; }
    QPushButton* startField() const { return m_start; }
    QPushButton* endField() const { return m_end; }
    QCheckBox* markedOnly() const { return m_marked; }
    QCheckBox* energyByTime() const { return m_energy; } // none without an energy query
    QComboBox* optionBox() const { return m_option; } // none without a query option
    QPushButton* button(
        const QString& key) const; // "query_data", "download_file", "send_email", "quick_short"
    QPushButton* intervalHelp() const { return m_help; }
    QLabel* picture() const { return m_picture; } // none on the desktop

    // The card's picture, side pixels square: the packaged image fitted in,
    // at 70 % opacity in the dark theme; an image that cannot be read gives
    // a light-grey box with a grey broken-image mark instead.
    static QPixmap pictureOf(const QString& path, bool dark, int side);
    static inline const QString kPicturePath = QStringLiteral(":/assets/images/yunduan.png");

    // Opens the picker on a field's value; a confirmed value goes to store.
    void showDateTimePicker(const QDateTime& value, std::function<void(const QDateTime&)> store);
    void showTimeIntervalDialog();

private:
    // The constructor's steps: the range and options above, the action strip below.
    QWidget* buildUpper();
    void addFieldRow(QVBoxLayout* rows, const QString& labelKey, QPushButton*& field, bool start);
    void addOptionRow(QVBoxLayout* rows);
    QLayout* buildOptions(QWidget* upper);
    static QPushButton* phoneHelpLink(QWidget* parent);
    static QPixmap helpMark(const QColor& colour, int side);
    QWidget* buildActionStrip();
    void refreshFields();
    void refreshBusy();

    HistoryQueryModel* m_model;
    Actions m_actions;
    Form m_form;
    QPointer<LanguageController> m_language;
    QPushButton* m_start;
    QPushButton* m_end;
    QCheckBox* m_marked;
    QCheckBox* m_energy = nullptr;
    QVBoxLayout* m_phoneLines = nullptr; // the phone's option lines: boxes, then help and quick
    QComboBox* m_option = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_help = nullptr;
    QLabel* m_picture = nullptr;
    QList<QLabel*> m_rowLabels; // before the option and the range fields
};
