/*
 * Builds the modal message box, fills it with formatted text and returns the button the user
 * chose. Callers prepare a box, append runs of text to it and then show it; the box waits between
 * those calls in one shared pointer, which is emptied just before the box goes modal. Everything
 * that depends on the final text or title, such as icons, colours, header height and window size,
 * is worked out when the box is shown. Sizes come from one of two metric tables, and questions to
 * the rest of the program go through a shared set of optional hooks.
 */
#include "ui/common/uMessageBox.h"
#include "appearance/ShellHelpers.h"
#include "appearance/StayOnTopYield.h"

#include "core/Globals.h"
#include "core/LinkRuleOperations.h"
#include "media/icons/IcoFile.h"
#include "appearance/ThemeHelpers.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "platform/PlatformServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The box that has been prepared but not yet shown. Being a QPointer, it turns null by itself if
// the box is destroyed together with its parent window, so the next PrepareMessageBox starts a new
// one.
QPointer<TFormMessageBox> CurrentBox;

// Pixel sizes of one box variant. The tables below fill it by position, so a field added or moved
// here has to be added or moved in both of them.
struct BoxMetrics {
    int width, height, headerHeight, iconSize, mediaIconSize, bottomHeight, buttonWidth, buttonHeight;
    int bodyFontPixels;
};
constexpr BoxMetrics NormalMetrics{884, 561, 80, 68, 24, 41, 100, 27, 12};
constexpr BoxMetrics UltraHDMetrics{1280, 799, 150, 128, 48, 71, 170, 45, 21};

const BoxMetrics &Metrics(bool ultraHD) { return ultraHD ? UltraHDMetrics : NormalMetrics; }

// Indexed directly by icon kind 0 to 4, so the order matters: kind 0 is info.ico and kind 4 is
// warning.ico.
constexpr const char *IconFiles[] = {"info.ico", "error.ico", "question.ico", "cmdline.ico", "warning.ico"};

QString IconFolder() { return ProgramFolder + QStringLiteral("resources/main_icons/msgbox_icons/"); }

// The icon file of a kind, from "alternate/" when the user chose those and the file is there.
QString IconFile(int kind)
{
    // Kinds outside the table, such as -1 and 5, get their picture from hooks in LoadIcon; here
    // they give an empty name, which IconPixmap turns into a null pixmap.
    if (kind < 0 || kind > 4)
        return {};
    const QString name = QString::fromLatin1(IconFiles[kind]);
    const auto &hooks = MessageBoxHooks();
    if (hooks.UseAlternateIcons && hooks.UseAlternateIcons()) {
        const QString alternate = IconFolder() + QStringLiteral("alternate/") + name;
        if (QFileInfo::exists(alternate))
            return alternate;
    }
    return IconFolder() + name;
}

QPixmap IconPixmap(const QString &file, int size)
{
    // A missing or unreadable icon is not an error: the null pixmap makes LoadIcon keep whatever
    // picture is already there.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return {};
    // One of the program's own icons: read as its own files are, the image of the size asked for.
    const OwnFileContent icon = ReadOwnFile(file);
    return icon.Data ? QPixmap::fromImage(IconAtSizeFromData(*icon.Data, QSize(size, size))) : QPixmap();
}

QColor Color(quint32 themeColor) { return ThemeColorToQColor(themeColor); }

}   // namespace

// One instance shared by the whole program and created on first use. Each hook has to be tested
// before it is called, because calling an empty std::function throws.
MessageBoxEnvironment &MessageBoxHooks()
{
    static MessageBoxEnvironment hooks;
    return hooks;
}

// Both lists are matched without regard to case and answered with the desktop's own fixed or
// general font. Any other name passes through unchanged, without a check that such a family is
// installed.
QString ResolveFontFamily(const QString &fontName)
{
    static const QStringList monospace{QStringLiteral("Consolas"), QStringLiteral("Lucida Console"),
                                       QStringLiteral("Terminal")};
    static const QStringList sans{QStringLiteral("Segoe UI"), QStringLiteral("Segoe UI Semibold"),
                                  QStringLiteral("Calibri"), QStringLiteral("Trebuchet MS"), QStringLiteral("Verdana")};
    if (monospace.contains(fontName, Qt::CaseInsensitive))
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    if (sans.contains(fontName, Qt::CaseInsensitive))
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return fontName;
}

namespace {
// What the desktop is asked to open: a web address as it stands, a local file by its path.
QString LinkTarget(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    // A link without a scheme is taken as a plain path, so "docs/help.txt" stays as it is, while a
    // query or fragment after it is dropped.
    return url.scheme().isEmpty() ? url.path() : url.toString();
}
}   // namespace

// Uses the same LinkTarget as LinkClicked, so the question is asked about exactly the string that
// a click would hand to the desktop.
bool IsOpenableLink(const QUrl &url) { return IsOpenableTarget(LinkTarget(url)); }

namespace {
// Custom text property holding the colour the caller asked for. The foreground may be replaced by
// a shade that fits the page, so switching Night Mode back and forth has to start from this value
// and not from the shade shown last.
constexpr int RunColorProperty = QTextFormat::UserProperty + 1;

// Runs in a colour of their own (not one of the theme's message palette) are shown in that colour
// where it reads on the page, else in a lighter (Night Mode) or darker shade of it.
void FitRunColorsToPage(QTextDocument *doc, quint32 page)
{
    QTextCursor cursor(doc);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QVariant asked = fragment.charFormat().property(RunColorProperty);
            // Runs without the property have no colour of their own and are left alone; they
            // follow the view's text colour.
            if (!fragment.isValid() || !asked.isValid())
                continue;
            // The colours of the theme's message palette are drawn for the mode: they stay.
            const quint32 color = asked.toUInt();
            // The match is by value against the palette of the moment, so the palette has to be
            // updated before this runs, as NightModeClick does.
            const bool themed = std::find(ThemePalette.cbegin(), ThemePalette.cend(), color) != ThemePalette.cend();
            QTextCharFormat format;
            format.setForeground(Color(themed ? color : ReadableTextColor(color, page)));
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Merging changes the foreground only; font, style and the stored asked colour of the
            // run survive.
            cursor.mergeCharFormat(format);
        }
}
}   // namespace

// Works at the end of the document in three steps: set the paragraph's alignment, insert the text
// in a format built from scratch, then put the plain attributes back. The caller's colour is a
// signed 64-bit value so that -1 can mean "none" beside the full range of 32-bit colours.
int AppendRichText(QTextEdit *edit, const QString &text, int charset, int size, const QString &fontName,
                   int alignment, int style, qint64 color)
{
    Q_UNUSED(charset);   // text is Unicode throughout
    if (!edit)
        return 0;
    QTextDocument *doc = edit->document();
    // A new document already has one empty block, so blockCount alone would report 1 for it; an
    // empty document has to count as 0 lines.
    const int linesBefore = doc->isEmpty() ? 0 : doc->blockCount();

    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat block = cursor.blockFormat();
    // Alignment belongs to the whole paragraph, so a run that continues an existing line also
    // realigns the text already on that line.
    block.setAlignment(alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    cursor.setBlockFormat(block);

    // Every run starts from the view's own font, so no attribute of the previous run survives.
    const QFont base = edit->font();
    // A run without a colour of its own follows the view's text colour, even after Night Mode changes.
    QTextCharFormat format;
    format.setFont(base);
    if (fontName != QLatin1String("default") && !fontName.isEmpty())
        format.setFontFamilies({ResolveFontFamily(fontName)});
    // Sizes of zero or less keep the view's own size. A given size is in points and replaces the
    // pixel size the body font may have.
    if (size > 0)
        format.setFontPointSize(size);
    if (color >= 0) {
        format.setForeground(Color(quint32(color)));
        format.setProperty(RunColorProperty, quint32(color));   // the colour asked for, before any change for the page
    }
    format.setFontWeight(style & MessageStyleBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style & MessageStyleItalic);
    format.setFontUnderline(style & MessageStyleUnderline);
    format.setFontStrikeOut(style & MessageStyleStrikeOut);

    QString plain = text;
    // The pair has to be replaced before the lone carriage return, otherwise "\r\n" would become
    // two line breaks. Each remaining "\n" starts a new paragraph, which inherits the alignment
    // set above.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    cursor.insertText(plain, format);

    block = cursor.blockFormat();
    // Only the paragraph the run ends in goes back to left. After a centred "Title\n" the line
    // "Title" stays centred and the empty line after it is left-aligned for the next run.
    block.setAlignment(Qt::AlignLeft);
    cursor.setBlockFormat(block);
    QTextCharFormat reset;
    reset.setFont(base);
    cursor.setCharFormat(reset);
    edit->setTextCursor(cursor);
    return linesBefore;
}

// Creates every control for both variants, with the optional ones hidden. Later code asks
// isHidden() to see which are in use: for a child it tells whether the control itself was hidden,
// even while the box is not yet on screen, where isVisible() would be false for all of them.
TFormMessageBox::TFormMessageBox(bool ultraHD, QWidget *parent) : QDialog(parent), ultraHD_(ultraHD)
{
    const BoxMetrics &m = Metrics(ultraHD);
    setObjectName(ultraHD ? QStringLiteral("FormMessageBox4K") : QStringLiteral("FormMessageBox"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // It waits for an answer: nothing may cover it, another copy's status window included.
    KeepAboveEveryWindow(this);
    setModal(true);
    QFont formFont(ResolveFontFamily(GetStandardFontName()));
    formFont.setPointSize(GetDefaultFontSize());
    setFont(formFont);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PanelTop = new TPanelEx(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setFixedHeight(m.headerHeight);
    PanelTop->SetStyle(TPanelEx::vgSimple);
    MessageIcon = new QLabel(PanelTop);
    MessageIcon->setFixedSize(m.iconSize, m.iconSize);
    MessageIcon->setAlignment(Qt::AlignCenter);
    auto makeLabel = [](QWidget *parent) {
        auto *label = new TShadowLabel(parent);
        label->SetAutoSize(false);
        label->SetWordWrap(true);
        label->SetTransparent(true);
        label->SetShadowEnabled(false);
        label->SetShowAccelChar(false);
        label->SetLayout(tlCenter);
        return label;
    };
    LabelGameTitle = makeLabel(PanelTop);
    QFont titleFont = formFont;
    titleFont.setPointSize(ultraHD ? 22 : 13);
    titleFont.setBold(true);
    LabelGameTitle->setFont(titleFont);
    LabelGameName = makeLabel(PanelTop);
    LabelGameName->hide();
    IconMediaType = new QLabel(PanelTop);
    IconMediaType->setFixedSize(m.mediaIconSize, m.mediaIconSize);
    IconMediaType->hide();

    LabelMessageW = new QTextBrowser(this);
    LabelMessageW->setObjectName(QStringLiteral("LabelMessageW"));
    LabelMessageW->setFrameShape(QFrame::NoFrame);
    LabelMessageW->setReadOnly(true);
    // The browser must not follow links itself, or a click would try to load the target in place
    // of the message. Clicks go to LinkClicked through the signal below.
    LabelMessageW->setOpenLinks(false);
    LabelMessageW->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont bodyFont(ResolveFontFamily(GetStandardFontName()));
    // The body font is set in pixels, unlike the form and title fonts, so that it keeps its
    // proportion to the fixed pixel width of the box.
    bodyFont.setPixelSize(m.bodyFontPixels);
    LabelMessageW->setFont(bodyFont);
    LabelMessageW->document()->setDefaultFont(bodyFont);
    LabelMessageW->document()->setDocumentMargin(ultraHD ? 16 : 8);
    connect(LabelMessageW, &QTextBrowser::anchorClicked, this, &TFormMessageBox::LinkClicked);

    PanelBottom = new TPanelEx(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setFixedHeight(m.bottomHeight);
    PanelBottom->SetStyle(TPanelEx::vgSolid);
    auto makeButton = [&](const char *caption, int result, const char *hint) {
        auto *button = new TBitBtnEx(PanelBottom);
        button->SetCaption(QString::fromLatin1(caption));
        button->setFixedSize(m.buttonWidth, m.buttonHeight);
        // An auto-default button handles Enter as its own click. With that off, the key can reach
        // keyPressEvent, where Confirm decides which button it means.
        button->setAutoDefault(false);
        if (hint)
            button->setToolTip(QString::fromLatin1(hint));
        // The result is captured by value because the connection outlives this call. All buttons
        // end in done(), so the check there covers each of them.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        return button;
    };
    ButtonYes = makeButton("Yes", MessageResultYes, nullptr);
    ButtonNo = makeButton("No", MessageResultNo, nullptr);
    ButtonYestoAll = makeButton("Yes to All", MessageResultYesToAll,
                                "Click here to create the list for all systems\r\n(this message will no longer appear)");
    ButtonYestoAll->hide();
    ButtonAbort = makeButton("Abort", MessageResultAbort, "Click here to abort it completely");
    ButtonAbort->hide();
    // Tab goes through the buttons in the order they stand.
    setTabOrder(ButtonYes, ButtonYestoAll);
    setTabOrder(ButtonYestoAll, ButtonNo);
    setTabOrder(ButtonNo, ButtonAbort);
    NightMode = new QCheckBox(QStringLiteral("Night Mode"), PanelBottom);
    NightMode->setToolTip(QStringLiteral("Check to use a dark theme"));
    NightMode->setChecked(NightModeEnabled != 0);
    // Connected to clicked and not to toggled, so that setChecked from code does not switch the
    // theme.
    connect(NightMode, &QCheckBox::clicked, this, &TFormMessageBox::NightModeClick);
    HideCommandLineRunConfirm = new QCheckBox(QStringLiteral("Don't Show This Again"), PanelBottom);
    HideCommandLineRunConfirm->setToolTip(
        QStringLiteral("To view the full command line again\r\nenable \"Run Game Confirmation Dialog\" in main menu"));
    HideCommandLineRunConfirm->hide();

    layout->addWidget(PanelTop);
    layout->addWidget(LabelMessageW, 1);
    layout->addWidget(PanelBottom);
    resize(m.width, m.height);
}

// Called by ShowMessageBox after the text is in and before exec. It only records the header and
// icon kinds and the title; ApplyLook turns them into pictures, colours and sizes once the box is
// shown.
void TFormMessageBox::Setup(const QString &caption, const QString &title, int headerKind, int iconKind,
                            int defaultButton, int mode)
{
    IconKind = iconKind;
    setWindowTitle(caption);
    TitleText = title;
    HeaderKind = headerKind;
    mode_ = mode;
    // In mode 2 the Yes button becomes "Close" and so still returns the Yes result. The hidden No
    // button is also what Confirm and reject look at to recognise a box with a single button.
    if (mode == 2) {
        ButtonYes->setText(QStringLiteral("Close"));
        ButtonNo->hide();
    }
    if (defaultButton == 0)
        ButtonYes->setFocus();
    else if (defaultButton == 1)
        ButtonNo->setFocus();
    const auto &hooks = MessageBoxHooks();
    if (hooks.FirstRunGuideOpen && hooks.FirstRunGuideOpen())
        NightMode->hide();
}

// The returned QSize is a pair of heights: width() holds the window height and height() the body
// height. With header 80, body 300, button row 41 and a desktop of 1080, wanted is 437 and the
// result is {437, 301}. With a body of 1000, wanted is 1137 against a limit of 930, so the body
// loses the 207 pixels too many and the result is {930, 793}; the rest is reached by scrolling.
QSize TFormMessageBox::FitHeight(int bodyTop, int bodyHeight, int buttonRowHeight, int availableHeight)
{
    const int wanted = bodyTop + bodyHeight + buttonRowHeight + 16;
    const int limit = availableHeight - 150;
    if (wanted > limit)
        return {limit, bodyHeight - (wanted - limit)};
    return {wanted, bodyHeight + 1};
}

// Picks the header picture by priority: a system icon first, from the box's own function or else
// from the hook, then the game status icon, which a visible game line forces whatever the icon
// kind, and last the icon file of the kind.
void TFormMessageBox::LoadIcon()
{
    const BoxMetrics &m = Metrics(ultraHD_);
    const auto &hooks = MessageBoxHooks();
    QPixmap pixmap;
    if (IconKind == MessageIconSystem) {
        if (SystemIcon)
            pixmap = SystemIcon(m.iconSize);
        else if (hooks.SystemIcon)
            pixmap = hooks.SystemIcon(m.iconSize);
    } else if (IconKind == MessageIconGameStatus || !LabelGameName->isHidden()) {
        if (hooks.GameStatusIcon)
            pixmap = hooks.GameStatusIcon(m.iconSize);
    } else {
        pixmap = IconPixmap(IconFile(IconKind), m.iconSize);
    }
    // An empty result never wipes a picture that is already set, so a caller may place its own in
    // MessageIcon beforehand.
    if (pixmap.isNull() && MessageIcon->pixmap().isNull())
        MessageIcon->clear();
    else if (!pixmap.isNull())
        MessageIcon->setPixmap(pixmap);
    if (MediaIconWanted && hooks.MediaTypeIcon) {
        IconMediaType->setPixmap(hooks.MediaTypeIcon(m.mediaIconSize));
        IconMediaType->show();
    }
}

// Runs on show and again on every Night Mode click, so it has to give the full set of colours for
// either mode and not build on the previous one.
void TFormMessageBox::ApplyColors()
{
    const bool night = NightModeEnabled != 0;
    // An error always takes the red header; a system icon the plain one.
    int barKind = HeaderKind;
    // The error case changes only the local bar kind, while the system case also resets
    // HeaderKind, which the title colour below depends on.
    if (IconKind == MessageIconError)
        barKind = 1;
    else if (IconKind == MessageIconSystem)
        barKind = HeaderKind = -1;

    const quint32 form = night ? ThemeFormColor[1] : 0xFFFFFF;
    SetWidgetColors(this, form, night ? 0xF1F1F1 : 0x000000);
    // The fallback is dereferenced even when the first lookup succeeds, so kind -1 must have a
    // colour in both modes.
    const quint32 top1 = TopBarStatusColor1(barKind, night).value_or(*TopBarStatusColor1(-1, night));
    const quint32 top2 = TopBarStatusColor2(false, night);
    PanelTop->SetColor1(top1);
    PanelTop->SetColor2(top2);
    PanelBottom->SetColor1(night ? 0x323232 : 0xF0F0F0);
    SetWidgetColors(PanelBottom, night ? 0x323232 : 0xF0F0F0, night ? 0xF1F1F1 : 0x000000);

    QColor titleColor = Color(night ? 0xF1F1F1 : ThemeAccentTextColor[0]);
    // At night the title takes the header's own font colour only for a coloured header or an
    // error; with no colours for the kind, the default light text stays.
    if (night && (HeaderKind != -1 || IconKind == MessageIconError))
        if (const auto colors = DialogHeaderTitleColors(barKind))
            titleColor = Color(colors->font);
    LabelGameTitle->SetFontColor(ThemeRGB(titleColor.red(), titleColor.green(), titleColor.blue()));
    LabelGameName->SetFontColor(night ? 0xC8C8C8 : 0x323232);

    // The body keeps its runs' colours; only the page and the default text follow the mode.
    SetWidgetColors(LabelMessageW, night ? form : 0xFFFFFF, night ? 0xF1F1F1 : 0x000000);
    FitRunColorsToPage(LabelMessageW->document(), night ? form : 0xFFFFFF);
    // Night Mode draws the buttons as gradient buttons in their night colours.
    for (TBitBtnEx *button : {ButtonYes, ButtonNo, ButtonYestoAll, ButtonAbort}) {
        ApplyNightModeToStandardControl(button, night);
        button->SetUseCustomDraw(night);
        button->SetFontColor(night ? 0xF0FBFF : ControlPaint::clBtnText);
    }
}

// The order matters. LoadIcon may show the media icon, which the layout needs; the title has to be
// known before the header height, and the header height has to be set before FitHeight reads it
// from the panel.
void TFormMessageBox::ApplyLook()
{
    ApplyColors();
    LoadIcon();
    LabelGameTitle->setText(TitleText);
    const int headerHeight = Metrics(ultraHD_).headerHeight + HeaderExtraHeight + HeaderTitleOverflow();
    if (PanelTop->height() != headerHeight)
        PanelTop->setFixedHeight(headerHeight);

    // The body's wanted height: the document laid out at the body's width.
    const BoxMetrics &m = Metrics(ultraHD_);
    QTextDocument *doc = LabelMessageW->document();
    // The scroll bar's width is left out even if no bar will show, so the text does not wrap anew
    // and grow when one appears. With a bar of 17 pixels, the normal box measures at 867.
    doc->setTextWidth(m.width - LabelMessageW->verticalScrollBar()->sizeHint().width());
    const int bodyHeight = int(std::ceil(doc->size().height()));
    // Without any screen to ask, a desktop height of 1080 is assumed.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() : 1080;
    if (bodyHeight > 0) {
        const QSize fit = FitHeight(PanelTop->height(), bodyHeight, m.bottomHeight, available);
        // The width is fixed by the metrics and only the height follows the text. The size is
        // locked, so the user cannot resize the box.
        setFixedSize(m.width, fit.width());
    }
    LayoutBottomRow();
}

// Places the button row and also the header's contents, none of which are in a Qt layout. It runs
// after each resize and at the end of ApplyLook, because a changed header height need not change
// the window's size.
void TFormMessageBox::LayoutBottomRow()
{
    const BoxMetrics &m = Metrics(ultraHD_);
    const int w = PanelBottom->width() > 0 ? PanelBottom->width() : width();
    const int y = (m.bottomHeight - m.buttonHeight) / 2;
    const int gap = ultraHD_ ? 12 : 8;
    // In the normal box, 884 wide with a gap of 8, x starts at 876. With only Yes and No in use,
    // No lands at 776 and Yes at 668; hidden buttons take no room.
    int x = w - gap;
    // Right to left: "Yes", "Yes to All", "No", "Abort" read left to right.
    for (TBitBtnEx *button : {ButtonAbort, ButtonNo, ButtonYestoAll, ButtonYes}) {
        if (button->isHidden())
            continue;
        x -= m.buttonWidth;
        button->move(x, y);
        x -= gap;
    }
    // The single Close button is moved again to the middle: 442 - 50 = 392 in the normal box.
    if (mode_ == 2)
        ButtonYes->move(w / 2 - m.buttonWidth / 2, y);
    int left = gap;
    for (QCheckBox *box : {NightMode, HideCommandLineRunConfirm}) {
        if (box->isHidden())
            continue;
        box->adjustSize();
        box->move(left, (m.bottomHeight - box->height()) / 2);
        left += box->width() + gap * 2;
    }

    // Header: icon at the left, title beside it, the game line under the title. A title of more
    // lines than the designed header holds has made the header taller: the title takes the room.
    const int h = PanelTop->height();
    const int pad = HeaderPadding();
    MessageIcon->move(pad, (h - MessageIcon->height()) / 2);
    const int textLeft = HeaderTextLeft();
    const int textWidth = width() - textLeft - pad * 2;
    if (LabelGameName->isHidden()) {
        LabelGameTitle->setGeometry(textLeft, 0, textWidth, h);
    } else {
        const int designed = Metrics(ultraHD_).headerHeight + HeaderExtraHeight;
        // The extra height of a long title all goes above the game line. With a designed height of
        // 80 and a panel of 100, the line starts at 40 + 20 = 60 and the title gets 54 pixels
        // instead of 34.
        const int nameTop = designed / 2 + (h - designed);
        const int nameHeight = designed / 2 - pad;
        LabelGameTitle->setGeometry(textLeft, pad, textWidth, nameTop - pad);
        int nameLeft = textLeft;
        if (!IconMediaType->isHidden()) {
            // The media icon is centred in the lower half of the header and pushes the game name
            // right by its width plus the padding: from 86 to 116 in the normal box.
            IconMediaType->move(textLeft, nameTop + (designed / 2 - IconMediaType->height()) / 2);
            nameLeft += IconMediaType->width() + pad;
        }
        LabelGameName->setGeometry(nameLeft, nameTop, width() - nameLeft - pad * 2, nameHeight);
    }
}

int TFormMessageBox::HeaderPadding() const { return ultraHD_ ? 12 : 6; }

int TFormMessageBox::HeaderTextLeft() const { return HeaderPadding() * 3 + MessageIcon->width(); }

int TFormMessageBox::HeaderTitleOverflow() const
{
    const BoxMetrics &m = Metrics(ultraHD_);
    const int pad = HeaderPadding();
    // Has to equal the title width used in LayoutBottomRow, or the lines counted here differ from
    // those drawn. In the normal box it is 884 - 86 - 12 = 786.
    const int width = m.width - HeaderTextLeft() - pad * 2;
    // The rectangle is made very tall so that only the width limits the text. An empty title is
    // measured as one space and so counts as one line.
    const QRect text = QFontMetrics(LabelGameTitle->font())
                           .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignTop,
                                         TitleText.isEmpty() ? QStringLiteral(" ") : TitleText);
    const int designed = m.headerHeight + HeaderExtraHeight;
    // The title's room: the whole header, or its upper half above a game line.
    const int room = LabelGameName->isHidden() ? designed - 2 * pad : designed / 2 - pad;
    // In the normal box the room is 68 pixels, or 34 above a game line. A title 90 pixels high
    // without a game line therefore asks for 22 more, and one that fits asks for 0.
    return std::max(0, text.height() - room);
}

void TFormMessageBox::showEvent(QShowEvent *event)
{
    // The look is applied before the base class handles the event, so the box has its final size
    // and colours when it is first painted.
    ApplyLook();
    QDialog::showEvent(event);
    // Removes one override cursor, such as a wait cursor set by a long task, so the user gets a
    // normal pointer to answer with. Nothing happens when none is set.
    QApplication::restoreOverrideCursor();
    raise();
    activateWindow();
}

void TFormMessageBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayoutBottomRow();
}

void TFormMessageBox::Confirm()
{
    // A hidden No button must not be considered, since a box with a single button has only Yes to
    // press.
    if (!ButtonNo->isHidden() && focusWidget() == ButtonNo)
        ButtonNo->click();
    else
        ButtonYes->click();
}

void TFormMessageBox::keyPressEvent(QKeyEvent *event)
{
    const auto &hooks = MessageBoxHooks();
    // Asked on every key press, so a switch to or from arcade controls takes effect while the box
    // is open.
    const bool arcade = hooks.ArcadeControlBrowsing && hooks.ArcadeControlBrowsing();
    const int key = event->key();
    if (arcade) {
        if (key == Qt::Key_S)
            Confirm();
        else if (key == Qt::Key_Q)
            done(MessageResultNo);
        // Enter and Esc belong to the arcade controls here.
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Confirm();
        event->accept();
    } else if (key == Qt::Key_Escape) {
        // Handled here so that Esc gives the No result directly; the base class would call
        // reject(), which reports a single-button box as closed instead.
        done(MessageResultNo);   // also with the single Close button
        event->accept();
    } else {
        QDialog::keyPressEvent(event);
    }
}

void TFormMessageBox::reject()
{
    // Only the title bar's close reaches here: Esc is handled above.
    done(ButtonNo->isHidden() ? MessageResultClosed : MessageResultNo);
}

// Every way out of the box passes here, whether button, key or title bar. The check box counts
// only when it was offered, and a No or Abort leaves run confirmations switched on.
void TFormMessageBox::done(int result)
{
    if (!HideCommandLineRunConfirm->isHidden() && HideCommandLineRunConfirm->isChecked()
        && result != MessageResultAbort && result != MessageResultNo) {
        if (const auto &disable = MessageBoxHooks().DisableRunConfirmation)
            disable();
    }
    QDialog::done(result);
}

void TFormMessageBox::NightModeClick(bool checked)
{
    if (!isVisible())
        return;
    // The flag and the palette have to change before the hook and ApplyColors run, since both may
    // read them. The size and icons are not worked out again.
    NightModeEnabled = checked ? 1 : 0;
    UpdateThemePalette();
    if (const auto &changed = MessageBoxHooks().NightModeChanged)
        changed(checked);
    ApplyColors();
}

void TFormMessageBox::LinkClicked(const QUrl &url)
{
    OpenInShell(LinkTarget(url));   // refuses anything but web addresses and existing local files, and says why
}

// The first call decides whether the check box is offered; while a box is waiting, a later call
// with another argument changes nothing.
void PrepareMessageBox(bool offerDontShowAgain)
{
    if (CurrentBox)
        return;   // a box is being filled: it keeps the text added so far
    auto *box = new TFormMessageBox(UltraHD4KMode != 0, QApplication::activeWindow());
    // Closing must not destroy the box, because ShowMessageBox deletes it itself after exec
    // returns.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    CurrentBox = box;
    const auto &hooks = MessageBoxHooks();
    const bool confirmations = hooks.RunConfirmationEnabled && hooks.RunConfirmationEnabled();
    box->HideCommandLineRunConfirm->setVisible(offerDontShowAgain && confirmations);
}

void AddUserMessageText(const UserMessage &message)
{
    // The range check below uses MessagePaletteSlots while the lookup uses ThemePalette, so the
    // two sizes have to agree for the index to stay within the array.
    static_assert(MessagePaletteSlots == int(std::tuple_size_v<ThemePaletteColors>));
    for (const MessageTextRun &run : message.Runs) {
        // A slot outside the palette, such as -1, means the body's own colour.
        const bool slot = run.PaletteSlot >= 0 && run.PaletteSlot < MessagePaletteSlots;
        AddMessageBoxText(run.Text, slot ? qint64(ThemePalette[size_t(run.PaletteSlot)]) : -1, run.Charset,
                          run.FontName, run.Size, run.Alignment, run.Style);
    }
}

int ShowUserMessage(const UserMessage &message)
{
    // If a box is already waiting, its text stays and this message's runs are added after it.
    PrepareMessageBox(false);
    AddUserMessageText(message);
    return ShowMessageBox(message.Caption, message.Title, message.HeaderKind, message.IconKind,
                          message.DefaultButton, message.Mode, message.ExtraText);
}

void InstallUserMessageReporters()
{
    SetUserMessageReporter(ShowUserMessage);
    SetBusyNoticeHooks({ShowBusyBox, CloseBusyBox});
}

TFormMessageBox *PreparedMessageBox() { return CurrentBox.data(); }

void DiscardMessageBox()
{
    if (CurrentBox)
        delete CurrentBox.data();
    CurrentBox = nullptr;
}

void AddMessageBoxText(const QString &text, qint64 color, int charset, const QString &fontName, int size,
                       int alignment, int style)
{
    if (CurrentBox)
        AppendRichText(CurrentBox->LabelMessageW, text, charset, size, fontName, alignment, style, color);
}

int ShowMessageBox(const QString &caption, const QString &title, int headerKind, int iconKind, int defaultButton,
                   int mode, const QString &extraText)
{
    if (!CurrentBox) {
        PrepareMessageBox(false);
    }
    QPointer<TFormMessageBox> box = CurrentBox;
    // Cleared before exec, because the modal loop keeps handling events: a message raised
    // meanwhile has to get a box of its own and not write into this one.
    CurrentBox = nullptr;   // whatever happens from here, this box is never reused
    if (!extraText.isEmpty())
        AppendRichText(box->LabelMessageW, extraText, 1, -1, QStringLiteral("default"), 0, 0, -1);
    box->Setup(caption, title, headerKind, iconKind, defaultButton, mode);
    const int result = box->exec();
    // If the parent window was destroyed during exec, it took the box with it; the QPointer is
    // then null and deleting null does nothing. The result was copied beforehand, so it is still
    // valid.
    delete box.data();
    return result;
}

#include "moc_uMessageBox.cpp"
