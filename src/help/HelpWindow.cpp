/*
 * Shows the help file in a window with contents and index on the left and the page on the right.
 * The constructor attaches the engine before anything is read from it, wires the widgets and
 * starts building both lists. Index, contents and keyword requests all end in showPage, which sets
 * the browser's source; the browser's sourceChanged signal then moves the contents selection
 * along. Without an installed help file the window still opens, with a notice, and keyword lookups
 * fail.
 */
#include "help/HelpWindow.h"

#include "help/HelpBrowser.h"
#include "help/HelpCollection.h"

#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QHelpContentItem>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

HelpWindow::HelpWindow(const QString &helpFile, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_engine(new QHelpEngine(HelpCollection::collectionFileFor(helpFile), this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    // An open help window does not keep the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Справка - Градикс"));
    resize(900, 600);
    // The result decides later whether the lists are built and whether keywords are looked up.
    m_installed = HelpCollection::attach(*m_engine, helpFile);

    m_browser = new HelpBrowser(*m_engine, this);

    auto *indexPage = new QWidget(this);
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexLayout->addWidget(new QLabel(QStringLiteral("Искать:"), indexPage));
    m_indexFilter = new QLineEdit(indexPage);
    m_indexFilter->setClearButtonEnabled(true);
    indexLayout->addWidget(m_indexFilter);
    QHelpIndexWidget *index = m_engine->indexWidget();
    indexLayout->addWidget(index, 1);
    connect(m_indexFilter, &QLineEdit::textChanged, index, [index](const QString &text) {
        index->filterIndices(text);
    });
    // Enter in the filter field opens the current index entry, so the keyboard need not leave the
    // field.
    connect(m_indexFilter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &document, const QString &) { showPage(document.url); });
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink> &documents, const QString &) {
                // An entry that leads to several pages opens the first one, without asking.
                if (!documents.isEmpty())
                    showPage(documents.first().url);
            });

    QHelpContentWidget *contents = m_engine->contentWidget();
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::showPage);
    // One click opens a topic, as in the help of other desktop programs.
    connect(contents, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // A heading without a page of its own has no valid address, and a click on it opens
        // nothing.
        if (const QHelpContentItem *item = m_engine->contentModel()->contentItemAt(index))
            if (item->url().isValid())
                showPage(item->url());
    });
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this,
            [this, contents] {
                // Opens the top level only. The selection is set again here because a page shown
                // before the contents were ready could not be found in them.
                contents->expandToDepth(0);
                syncContents(currentPage());
            });

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(contents, QStringLiteral("Содержание"));
    m_tabs->addTab(indexPage, QStringLiteral("Указатель"));

    auto *toolBar = new QToolBar(this);
    toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Назад"),
                       m_browser, &QTextBrowser::backward);
    toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Вперед"),
                       m_browser, &QTextBrowser::forward);
    toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Начало"),
                       m_browser, &QTextBrowser::home);
    // Following the browser's source covers links inside pages and the Back, Forward and Home
    // buttons, which do not pass through showPage.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::syncContents);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter, 1);

    if (!m_installed) {
        m_browser->setHtml(QStringLiteral("<p>Справка не установлена.</p>"));
        return;
    }
    // Contents and index are built in the background and filled in when ready.
    m_engine->contentModel()->createContents(QString());
    m_engine->indexModel()->createIndex(QString());
}

HelpWindow::~HelpWindow() = default;

QUrl HelpWindow::keywordPage(const QString &keyword) const
{
    if (!m_installed || keyword.isEmpty())
        return {};
    // Identifiers are tried before index keywords, as an identifier names a topic exactly; of
    // several matches the first is taken.
    QList<QHelpLink> links = m_engine->documentsForIdentifier(keyword);
    if (links.isEmpty())
        links = m_engine->documentsForKeyword(keyword);
    return links.isEmpty() ? QUrl() : links.first().url;
}

bool HelpWindow::showKeyword(const QString &keyword)
{
    const QUrl page = keywordPage(keyword);
    // A link can name a page that the help file does not hold. Checking its data first lets the
    // caller learn of the failure without an empty window coming up.
    if (!page.isValid() || m_engine->fileData(page).isEmpty())
        return false;
    showPage(page);
    return true;
}

void HelpWindow::fitOnScreen()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The whole window, title bar and frame included, on the screen: a 1366 x 768
    // laptop with its task bar has less room than the window's default size.
    const QRect room = screen->availableGeometry();
    // What the title bar and borders add to the size. Before the window is first shown this may
    // still be zero, which is why showEvent fits the window again.
    const QSize frame = frameGeometry().size() - size();
    const QSize fitting = size().boundedTo(room.size() - frame);
    if (fitting != size())
        resize(fitting);
    QRect placed = frameGeometry();
    // QRect::right() is left + width - 1, hence the + 1. With a room from 0 to 1365 and a window
    // 900 wide at 600, the limit is 1365 - 900 + 1 = 466, so the window moves left to 466.
    placed.moveLeft(qBound(room.left(), placed.left(), room.right() - placed.width() + 1));
    placed.moveTop(qBound(room.top(), placed.top(), room.bottom() - placed.height() + 1));
    if (placed.topLeft() != frameGeometry().topLeft())
        move(placed.topLeft());
}

void HelpWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitOnScreen();
}

void HelpWindow::showPage(const QUrl &page)
{
    // Setting the same source again would scroll the page back to its start, so a repeated request
    // leaves the reader's place alone.
    if (m_browser->source() != page)
        m_browser->setSource(page);
    fitOnScreen();
    show();
    // For a window that is already open but covered by others, show() alone changes nothing.
    raise();
    activateWindow();
}

QUrl HelpWindow::currentPage() const
{
    return m_browser->source();
}

void HelpWindow::syncContents(const QUrl &page)
{
    QHelpContentWidget *contents = m_engine->contentWidget();
    const QModelIndex item = contents->indexOf(page);
    // A page missing from the contents leaves the old selection. Setting the current item emits
    // neither clicked nor linkActivated, so this does not lead back into showPage.
    if (item.isValid())
        contents->setCurrentIndex(item);
}
