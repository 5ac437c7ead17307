/*
 * Collects the period and options for a Sintegra file, runs the generation and shows the problems
 * it reports. ConfirmarClick reads the widgets into an OpcoesSintegra, refuses an invalid date,
 * and hands the database, the emitter's data and the options to GerarSintegra. The lines that call
 * returns are appended to the error box whether it succeeds or throws. The keyboard is handled by
 * an event filter installed on the child widgets, which makes Enter walk through the fields and
 * Escape close the window.
 */
#include "exchange/ui/frm_sintegra.h"
#include "shell/funcoes_sql.h"

#include "exchange/sintegra/geracao/geracao_sintegra.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace exchange {

namespace {

QLineEdit* campoData(const char* nome)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nome));
    // The mask fixes the slashes and shows "_" for each blank. text() leaves the blanks out, so an
    // untouched field reads "//".
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setFixedWidth(110);
    return e;
}

QDate lerData(const QLineEdit* e)
{
    // Gives an invalid date for an empty or half-filled field as well as for an impossible day
    // such as 31/02, so the caller needs a single isValid() test.
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

TFrmSintegra::TFrmSintegra(QSqlDatabase db, std::function<QVariantMap()> emitente, QWidget* parent)
    : QWidget(parent), db_(db), emitente_(std::move(emitente))
{
    setObjectName(QStringLiteral("FrmSintegra"));
    setWindowTitle(QStringLiteral("Geração do Arquivo do Sintegra"));
    // Closing the window also destroys it, so it must be created with new and not be used after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setBold(true);
    setFont(f);

    auto* l = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    auto* periodo = new QGroupBox(QStringLiteral("Período"));
    auto* pl = new QHBoxLayout(periodo);
    pl->addWidget(new QLabel(QStringLiteral("De")));
    de = campoData("de");
    pl->addWidget(de);
    pl->addWidget(new QLabel(QStringLiteral("Até")));
    ate = campoData("ate");
    pl->addWidget(ate);
    pl->addStretch();
    topo->addWidget(periodo, 0, 0, 1, 3);
    cbEntradas = new QCheckBox(QStringLiteral("Entradas"));
    cbSaidas = new QCheckBox(QStringLiteral("Saídas"));
    cbProdutos = new QCheckBox(QStringLiteral("Produtos"));
    retificacao = new QCheckBox(QStringLiteral("Arquivo de Retificação"));
    cbEntradas->setChecked(true);
    cbSaidas->setChecked(true);
    cbProdutos->setChecked(true);
    topo->addWidget(cbEntradas, 1, 0);
    topo->addWidget(cbSaidas, 1, 1);
    topo->addWidget(cbProdutos, 1, 2);
    topo->addWidget(retificacao, 2, 0, 1, 2);
    ComboBox5 = new QComboBox;
    ComboBox5->addItems({QStringLiteral("5.2.3"), QStringLiteral("5.2.4")});
    ComboBox5->setCurrentIndex(0);
    topo->addWidget(new QLabel(QStringLiteral("Versão do validador")), 3, 0);
    topo->addWidget(ComboBox5, 3, 1);
    Confirmar = new QPushButton(QStringLiteral("&Gerar"));
    topo->addWidget(Confirmar, 3, 2);
    l->addLayout(topo);

    cxPageControl1 = new QTabWidget;
    mmErros = new QPlainTextEdit;
    mmErros->setObjectName(QStringLiteral("mmErros"));
    mmErros->setReadOnly(true);
    cxPageControl1->addTab(mmErros, QStringLiteral("Erros"));
    cxPageControl1->addTab(new QWidget, QStringLiteral("Registros"));
    l->addWidget(cxPageControl1, 1);

    connect(Confirmar, &QPushButton::clicked, this, [this] { ConfirmarClick(); });
    // This has to come after the layouts and tabs are assembled, because only then are the widgets
    // children of the form and found here. A widget added later would not get the Enter and Escape
    // handling.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    resize(584, 433);
    de->setFocus();
}

QString TFrmSintegra::ConfirmarClick()
{
    OpcoesSintegra o;
    o.de = lerData(de);
    o.ate = lerData(ate);
    // Each date is checked on its own, and the focus goes to the field to be corrected. An empty
    // result tells the caller that nothing was written.
    if (!o.de.isValid()) {
        funcoes::Alerta(QStringLiteral("Favor informe a data inicial"));
        de->setFocus();
        return QString();
    }
    if (!o.ate.isValid()) {
        funcoes::Alerta(QStringLiteral("Favor informe a data final"));
        ate->setFocus();
        return QString();
    }
    o.entradas = cbEntradas->isChecked();
    o.saidas = cbSaidas->isChecked();
    o.produtos = cbProdutos->isChecked();
    o.retificacao = retificacao->isChecked();
    // Any text other than "5.2.4" selects vv523, which is also the entry chosen when the window
    // opens.
    o.versao = ComboBox5->currentText() == QLatin1String("5.2.4") ? sintegra::TVersaoValidador::vv524
                                                                   : sintegra::TVersaoValidador::vv523;
    o.pasta = pasta;
    // Declared outside the try so that the lines gathered before an exception can still be shown
    // in the catch.
    QStringList erros;
    QString arquivo;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Calling an empty std::function would throw, so without a provider an empty map is
        // passed. The provider runs inside the try, and its own exceptions are reported in the
        // same way.
        arquivo = GerarSintegra(db_, emitente_ ? emitente_() : QVariantMap(), o, erros);
    } catch (const std::exception& e) {
        // Override cursors are stacked, so each path pops exactly the one pushed above, and does
        // so before a message is shown.
        QApplication::restoreOverrideCursor();
        for (const QString& linha : erros) mmErros->appendPlainText(linha);
        funcoes::Erro(QStringLiteral("Erro ao gerar arquivo do sintegra!\rErro: ") + funcoes::MensagemErroUsuario(e));
        return QString();
    }
    QApplication::restoreOverrideCursor();
    for (const QString& linha : erros) mmErros->appendPlainText(linha);
    funcoes::Aviso(QStringLiteral("Geração concluída\r") + arquivo, QStringLiteral("informação"));
    return arquivo;
}

bool TFrmSintegra::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Enter presses the button only when the button has the focus; elsewhere it moves to the
        // next field. Returning true keeps the widget from handling the key as well.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == Confirmar) Confirmar->click();
            else focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFrmSintegra::keyPressEvent(QKeyEvent* e)
{
    // The filter sits on the children only, so Escape is handled here for the case where the form
    // itself receives the key.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace exchange
