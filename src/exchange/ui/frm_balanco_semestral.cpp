/*
 * Builds a small form that picks a year, a half and a kind of sale, then writes the matching
 * workbook and opens it. The constructor creates the fields with ready defaults and puts one event
 * filter on all of them, so Enter walks through the form and Esc closes it. The click handler
 * turns the typed texts into values, queries and saves in a single blocking call, and reports a
 * failure once the button and cursor are back to normal. Its returned path tells the caller
 * whether a workbook was written.
 */
#include "exchange/ui/frm_balanco_semestral.h"

#include "exchange/planilhas/balanco_semestral.h"
#include "platform/settings.h"
#include "reports/servicos.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace exchange {

TFrmBalancoSemestral::TFrmBalancoSemestral(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmBalancoSemestral"));
    setWindowTitle(QStringLiteral("Balanço Semestral"));
    setAttribute(Qt::WA_DeleteOnClose);

    // the fields keep their size at the top left, however large the window is made
    auto* fora = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    // The grid is attached to the form's outer layout before it is filled, so each widget added to
    // it becomes a child of the form at once.
    auto* l = new QGridLayout;
    linha->addLayout(l);
    linha->addStretch(1);
    fora->addLayout(linha);
    fora->addStretch(1);
    cxLabel1 = new QLabel(QStringLiteral("Selecione o Ano"));
    ano = new QComboBox;
    ano->setObjectName(QStringLiteral("ano"));
    ano->setEditable(true);
    // NoInsert keeps typed text out of the list. Any year can still be entered, because the
    // handler reads the edit text and not the chosen item.
    ano->setInsertPolicy(QComboBox::NoInsert);
    ano->addItems({QStringLiteral("2014"), QStringLiteral("2015"), QStringLiteral("2016"), QStringLiteral("2017"), QStringLiteral("2018")});
    ano->setEditText(QStringLiteral("2016"));
    cxLabel2 = new QLabel(QStringLiteral("Semestre"));
    semestre = new QComboBox;
    semestre->setObjectName(QStringLiteral("semestre"));
    semestre->setEditable(true);
    semestre->setInsertPolicy(QComboBox::NoInsert);
    semestre->addItems({QStringLiteral("1"), QStringLiteral("2")});
    semestre->setEditText(QStringLiteral("1"));
    ano->setFixedWidth(140);
    semestre->setFixedWidth(140);
    cxLabel1->setBuddy(ano);
    cxLabel2->setBuddy(semestre);
    l->addWidget(cxLabel1, 0, 0);
    l->addWidget(ano, 1, 0);
    l->addWidget(cxLabel2, 0, 1);
    l->addWidget(semestre, 1, 1);

    GrupoCupom = new QGroupBox(QStringLiteral("Listar Vendas por: "));
    auto* gl = new QVBoxLayout(GrupoCupom);
    const char* itens[] = {"Todos", "Cupom Fiscal", "Cupom não Fiscal"};
    for (int i = 0; i < 3; ++i) {
        opcoesCupom[i] = new QRadioButton(QString::fromUtf8(itens[i]));
        gl->addWidget(opcoesCupom[i]);
    }
    opcoesCupom[0]->setChecked(true);
    l->addWidget(GrupoCupom, 2, 0, 1, 2);

    cxButton1 = new QPushButton(QStringLiteral("Gerar Relatório"));
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    l->addWidget(cxButton1, 3, 0, 1, 2);
    connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    // This has to come after the widgets are created and made editable: findChildren sees just
    // what exists now, and the combo boxes' inner line edits, which receive the keys, are among
    // its results.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    resize(360, 240);
    ano->setFocus();
}

QString TFrmBalancoSemestral::cxButton1Click()
{
    const std::optional<int> a = AnoDoTexto(ano->currentText());
    if (!a) {
        funcoes::Erro(QStringLiteral("O ano \"%1\" não é válido: digite o ano com seus quatro algarismos, por exemplo %2.")
                          .arg(ano->currentText().trimmed())
                          .arg(QDate::currentDate().year()));
        ano->setFocus();
        return QString();
    }
    // The half gets no check here: whatever number SemestreDoTexto answers goes into both the file
    // name and the query.
    const int s = SemestreDoTexto(semestre->currentText());
    FiltroCupomSemestral filtro = FiltroCupomSemestral::Todos;
    if (opcoesCupom[1]->isChecked()) filtro = FiltroCupomSemestral::CupomFiscal;
    else if (opcoesCupom[2]->isChecked()) filtro = FiltroCupomSemestral::CupomNaoFiscal;

    cxButton1->setEnabled(false);
    cxButton1->setText(QStringLiteral("Gerando..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Paints "Gerando..." before the blocking work below. User input is excluded, so a key or
    // click cannot act on the form in the middle of the handler.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QString destino = pasta.trimmed().isEmpty() ? platform::dataDir() : pasta.trimmed();
    const QString arquivo = QDir(destino).filePath(NomeArquivoBalancoSemestral(*a, s));
    QString erro;
    try {
        GravarBalancoSemestral(ConsultarBalancoSemestral(db_, *a, s, filtro), arquivo);
    } catch (const std::exception& e) {
        // The message is kept, not shown here, so that the wait cursor and the button are restored
        // before the error box appears.
        erro = funcoes::MensagemErroUsuario(e);
    }
    QApplication::restoreOverrideCursor();
    cxButton1->setText(QStringLiteral("Gerar Relatório"));
    cxButton1->setEnabled(true);
    if (!erro.isEmpty()) {
        funcoes::Erro(erro);
        return QString();
    }
    relatorios::areaTrabalho()->abrir(arquivo);
    return arquivo;
}

bool TFrmBalancoSemestral::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == cxButton1) {
                cxButton1->click();
                return true;
            }
            // the fields in the form's order: year, half, the sales chosen, the button
            QWidget* w = qobject_cast<QWidget*>(o);
            // An editable combo box passes its keys through its line edit, so either object can be
            // the sender and both are compared.
            if (w == ano || w == ano->lineEdit()) semestre->setFocus();
            else if (w == semestre || w == semestre->lineEdit()) {
                for (QRadioButton* r : opcoesCupom)
                    if (r->isChecked()) r->setFocus();
            } else cxButton1->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// The filter sits on the children, not on the form itself; this handles Esc when the form holds
// the focus.
void TFrmBalancoSemestral::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace exchange
