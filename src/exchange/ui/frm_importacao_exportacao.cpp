/*
 * Moves customers or products between workbooks and the database, in the direction chosen by radio
 * buttons. The confirm handler refuses the text format, then calls the import or the export and is
 * the one place where their exceptions become messages and the controls are reset. Both directions
 * share the path field, read as a file when importing and as a folder when exporting, and both
 * drive the same bar through progress callbacks. The dialogs and the opening of the result go
 * through replaceable functions, given defaults in the constructor.
 */
#include "exchange/ui/frm_importacao_exportacao.h"
#include "shell/funcoes_sql.h"

#include "exchange/planilhas/exportacao_planilha.h"
#include "exchange/planilhas/importacao.h"
#include "platform/settings.h"
#include "reports/servicos.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace exchange {

namespace {

// Builds one either-or choice and hands the two buttons back through the reference parameters, so
// the caller's members point at them. The first option starts checked, which makes import,
// workbook and customers the defaults. The returned box has no parent until a layout takes it.
QGroupBox* grupo(const QString& titulo, QRadioButton*& a, const QString& ta, QRadioButton*& b, const QString& tb)
{
    auto* g = new QGroupBox(titulo);
    auto* l = new QHBoxLayout(g);
    a = new QRadioButton(ta);
    b = new QRadioButton(tb);
    a->setChecked(true);
    l->addWidget(a);
    l->addWidget(b);
    auto* bg = new QButtonGroup(g);
    bg->addButton(a);
    bg->addButton(b);
    return g;
}

}  // namespace

TFrmImportacaoExportacao::TFrmImportacaoExportacao(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, QWidget* parent)
    : QWidget(parent), db_(db), sessao_(std::move(sessao))
{
    setObjectName(QStringLiteral("FrmImportacaoExportacao"));
    setWindowTitle(QStringLiteral("Importação e Exportação de Arquivos"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    topo->addWidget(grupo(QStringLiteral("Ação"), rbImportar, QStringLiteral("Importar"), rbExportar, QStringLiteral("Exportar")), 0, 0);
    topo->addWidget(grupo(QStringLiteral("Formato do Arquivo"), rbExcel, QStringLiteral("Excel (.xls, .xlsx)"), rbTexto,
                          QStringLiteral("Arquivo de texto (.txt)")),
                    0, 1);
    topo->addWidget(grupo(QStringLiteral("Tabela de:"), rbClientes, QStringLiteral("Clientes"), rbProdutos, QStringLiteral("Produtos")), 1, 0);
    mostraCNPJ = new QCheckBox(QStringLiteral("Mostrar CNPJ e Razão Social da Empresa"));
    topo->addWidget(mostraCNPJ, 1, 1);
    l->addLayout(topo);
    l->addWidget(new QLabel(QStringLiteral("Caminho do Arquivo a ser importado")));
    auto* linha = new QHBoxLayout;
    // The initial text is a folder: ready for an export, while an import needs a file chosen first
    // and otherwise stops at its file check.
    arquivo_selecionado = new QLineEdit(platform::dataDir());
    arquivo_selecionado->setObjectName(QStringLiteral("arquivo_selecionado"));
    procurar = new QToolButton;
    procurar->setText(QStringLiteral("..."));
    linha->addWidget(arquivo_selecionado, 1);
    linha->addWidget(procurar);
    l->addLayout(linha);
    auto* barra = new QHBoxLayout;
    progresso = new QProgressBar;
    progresso->setValue(0);
    lblImporta = new QLabel(QStringLiteral("Importanto"));
    barra->addWidget(progresso, 1);
    barra->addWidget(lblImporta);
    l->addLayout(barra);
    Confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    l->addWidget(Confirmar);
    auto* mensagens = new QGroupBox(QStringLiteral("Mensagens Retornadas"));
    auto* ml = new QVBoxLayout(mensagens);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    ml->addWidget(Memo1);
    l->addWidget(mensagens, 1);

    // These defaults are set before the user can click anything, and a caller may replace them
    // after construction.
    escolherArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Selecione o Arquivo"), platform::dataDir(),
                                            QStringLiteral("Arquivos De Excel (*.xls *.xlsx *.csv)"));
    };
    escolherPasta = [this] {
        const QString inicio = arquivo_selecionado->text().trimmed();
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione a Pasta"), inicio.isEmpty() ? platform::dataDir() : inicio);
    };
    abrirArquivo = [](const QString& a) { relatorios::areaTrabalho()->abrir(a); };

    connect(Confirmar, &QPushButton::clicked, this, &TFrmImportacaoExportacao::ConfirmarClick);
    connect(procurar, &QToolButton::clicked, this, &TFrmImportacaoExportacao::arquivo_selecionadoPropertiesButtonClick);
    // The form filters its own events as well as its children's, so Esc also works when no field
    // has the focus. The children must all exist by this point to be covered.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    resize(640, 480);
}

void TFrmImportacaoExportacao::arquivo_selecionadoPropertiesButtonClick()
{
    const QString escolhido = rbExportar->isChecked() ? escolherPasta() : escolherArquivo();
    // A cancelled dialog answers an empty text, which leaves the current path as it was.
    if (!escolhido.isEmpty()) arquivo_selecionado->setText(escolhido);
}

void TFrmImportacaoExportacao::ConfirmarClick()
{
    // Refused before the button is disabled, so this early return has nothing to restore.
    if (rbTexto->isChecked()) {
        funcoes::Alerta(QStringLiteral("O formato de arquivo de texto não é oferecido: escolha Excel (.xls, .xlsx)."));
        return;
    }
    Confirmar->setEnabled(false);
    try {
        if (rbExportar->isChecked()) exportar();
        else importar();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // Reached after success, after a handled exception and after the import's early return alike,
    // so the button's text and state are put back here and not in the two methods.
    progresso->setValue(0);
    Confirmar->setText(QStringLiteral("&Confirmar"));
    Confirmar->setEnabled(true);
}

void TFrmImportacaoExportacao::importar()
{
    lblImporta->setText(QStringLiteral("Importando"));
    Confirmar->setText(QStringLiteral("Aguarde Importando..."));
    const QString arquivo = arquivo_selecionado->text().trimmed();
    // isFile() is false for a folder as well as for a missing path, so the data folder offered at
    // the start is refused here too.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) {
        funcoes::Alerta(QStringLiteral("Arquivo não encontrado, Favor verificar o caminho!"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor gives the cursor back however the method ends, including when the reader or
    // the import throws.
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    const platform::LeitorPlanilha planilha = platform::LeitorPlanilha::Abrir(arquivo);
    const ProgressoImportacao p = [this](int linha, int ultima) {
        // A bar whose minimum and maximum are both 0 turns into a busy animation. Keeping the
        // maximum at 1 or more shows an empty bar for a sheet with no rows.
        progresso->setMaximum(std::max(ultima, 1));
        progresso->setValue(linha);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const ResultadoImportacao r = rbClientes->isChecked() ? ImportarClientes(db_, planilha, p) : ImportarProdutos(db_, planilha, sessao_, p);
    // Lines are appended, so the failures of earlier runs stay above the new ones while the form
    // is open.
    for (const QString& f : r.falhas) Memo1->appendPlainText(f);
    if (r.Sucesso()) funcoes::Aviso(r.Mensagem());
    else funcoes::Alerta(r.Mensagem());
}

void TFrmImportacaoExportacao::exportar()
{
    Confirmar->setText(QStringLiteral("Aguarde Exportando..."));
    lblImporta->setText(QStringLiteral("Exportando"));
    // Paints the label immediately, without waiting for the first progress callback to process
    // events.
    lblImporta->repaint();
    OpcoesExportacaoPlanilha o;
    o.clientes = rbClientes->isChecked();
    o.mostraCNPJ = mostraCNPJ->isChecked();
    QString pasta = arquivo_selecionado->text().trimmed();
    // A file path left over from an import still works: "/dados/clientes.xlsx" becomes "/dados". A
    // path that is not an existing file is passed on as typed, even when empty.
    if (!pasta.isEmpty() && QFileInfo(pasta).isFile()) pasta = QFileInfo(pasta).path();
    o.pasta = pasta;
    // Without an empresa function the option stays on, but the CNPJ and the company name are not
    // filled in here.
    if (o.mostraCNPJ && empresa) std::tie(o.cnpj, o.razaoSocial) = empresa();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString arquivo;
    try {
        arquivo = ExportarPlanilha(db_, o, [this](int feitos, int total) {
            progresso->setMaximum(std::max(total, 1));
            progresso->setValue(feitos);
            lblImporta->setText(QStringLiteral("Exportando %1 de %2").arg(feitos).arg(total));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (o.mostraCNPJ) {
        // The upload goes with the company option. Its failure comes back as text and not as an
        // exception, and the saved workbook is still opened afterwards.
        const QString erro = EnviarPlanilhaFtp(ContaFtpPlanilhas(), arquivo);
        if (!erro.isEmpty()) funcoes::Alerta(erro);
    }
    if (abrirArquivo) abrirArquivo(arquivo);
}

bool TFrmImportacaoExportacao::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Memo1 is left out, so Enter there is not turned into a move to the next field.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && o != Memo1) {
            // The "..." button is a QToolButton, not a QPushButton, so Enter on it moves the focus
            // on instead of opening the dialog.
            if (auto* b = qobject_cast<QPushButton*>(o)) b->click();
            else focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace exchange
