/*
 * Builds the settings windows around an editor object that holds the data, a PaginasParametros
 * widget that shows it, and buttons that pass the user's decision to the editor. The station
 * windows share one base: they open ready to edit, and end by confirming or cancelling, with a
 * flag telling closeEvent that the choice was already made. The checkout window stays open instead
 * and switches between browsing and editing one station at a time. There the editor changes first
 * and the pages are refreshed after it, while two flags record whether a station is chosen and
 * whether an edit is under way.
 */
#include "cash/parametros/ui/frm_parametros.h"

#include "platform/currency.h"
#include "cash/ui/campos.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlRecord>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace parametroscaixa {

// ---- The station's windows ---------------------------------------------------------------------

FrmParametrosEstacao::FrmParametrosEstacao(std::unique_ptr<EditorParametros> editor, const QString& titulo,
                                           const QString& nome, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(std::move(editor))
{
    setWindowTitle(titulo);
    setObjectName(nome);
    // Qt deletes the window once it closes, so it must be created with new, and callers must not
    // keep using the pointer after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    move(0, 0);
    resize(900, 640);
    editor_->Abrir();
    auto* l = new QVBoxLayout(this);
    paginas = new PaginasParametros(*editor_, this);
    l->addWidget(paginas, 1);
    auto* h = new QHBoxLayout;
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("confirmar"));
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    h->addStretch();
    h->addWidget(confirmar);
    h->addWidget(cancelar);
    l->addLayout(h);
    // Kept so that a derived window can add its own buttons to this row after the base constructor
    // has run.
    barra_ = h;
    connect(confirmar, &QPushButton::clicked, this, &FrmParametrosEstacao::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &FrmParametrosEstacao::Cancelar);
}

// Saves and closes. If the editor throws, the message is shown and the window stays open with
// fechando_ still false, so the user can correct the value and retry, or close and drop the
// changes.
void FrmParametrosEstacao::Confirmar()
{
    // A text being typed counts.
    if (QWidget* f = focusWidget()) f->clearFocus();
    try {
        editor_->Confirmar();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    // Must be set before close(), because closeEvent runs inside that call and would otherwise
    // cancel what was just confirmed.
    fechando_ = true;
    close();
}

// Sets fechando_ so that closeEvent does not cancel the editor a second time.
void FrmParametrosEstacao::Cancelar()
{
    editor_->Cancelar();
    fechando_ = true;
    close();
}

void FrmParametrosEstacao::keyPressEvent(QKeyEvent* e)
{
    // Leaving with Esc saves, as these windows always did.
    if (e->key() == Qt::Key_Escape) return Confirmar();
    // A true result means the key was already handled, so it must not reach QWidget as well.
    if (UFuncoesCaixa::EnterNoFormulario(this, e)) return;
    QWidget::keyPressEvent(e);
}

void FrmParametrosEstacao::closeEvent(QCloseEvent* e)
{
    // The close box drops what was not confirmed.
    if (!fechando_) editor_->Cancelar();
    QWidget::closeEvent(e);
}

TFrmParametrosCaixa::TFrmParametrosCaixa(QSqlDatabase db, int estacao, shell::TDMGerais* dm, QWidget* parent)
    : FrmParametrosEstacao(std::make_unique<EditorCaixa>(db, estacao, dm), QStringLiteral("Parâmetros Caixa"),
                           QStringLiteral("FrmParametrosCaixa"), parent)
{
    importar = new QPushButton(QStringLiteral("Importar Configurações"), this);
    importar->setObjectName(QStringLiteral("importar"));
    // The cast holds because the base constructor stores a QHBoxLayout in barra_. Index 0 is
    // before the stretch, so this button sits at the left edge while the other two stay at the
    // right.
    static_cast<QHBoxLayout*>(barra_)->insertWidget(0, importar);
    connect(importar, &QPushButton::clicked, this, &TFrmParametrosCaixa::ImportarClick);
}

// A finished import and a "no" to the question both end in Cancelar, which closes the window
// without calling the editor's Confirmar. Only a refusal or an exception leaves it open.
void TFrmParametrosCaixa::ImportarClick()
{
    // Valid because this class's constructor always hands an EditorCaixa to the base.
    auto& e = static_cast<EditorCaixa&>(*editor_);
    if (funcoes::Pergunta(e.PerguntaImportar())) {
        QString recusa;
        try {
            recusa = e.ImportarDaEstacao1();
        } catch (const std::exception& x) {
            funcoes::Erro(funcoes::MensagemErroUsuario(x));
            return;
        }
        // An empty string means the import went through; any other text is the reason for refusal,
        // shown as it is.
        if (!recusa.isEmpty()) {
            funcoes::Alerta(recusa);
            return;
        }
    }
    Cancelar();
}

TFrmParametrosMovimentacao::TFrmParametrosMovimentacao(QSqlDatabase db, int estacao, shell::TDMGerais* dm,
                                                       std::function<void()> aposGravar, QWidget* parent)
    : FrmParametrosEstacao(std::make_unique<EditorMovimentacao>(db, estacao, dm), QStringLiteral("Parâmetros Movimentação"),
                           QStringLiteral("FrmParametrosMovimentacao"), parent)
{
    // The base constructor has already called Abrir by this point, so the callback can only take
    // effect for later editor calls.
    editor_->aposGravar = std::move(aposGravar);
}

// ---- Checkout stations -----------------------------------------------------------------------

TFrmParametrosPDV::TFrmParametrosPDV(QSqlDatabase db, shell::TDMGerais* dm, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(db, dm)
{
    setWindowTitle(QStringLiteral("Configurações PDV"));
    setObjectName(QStringLiteral("FrmParametrosPDV"));
    setAttribute(Qt::WA_DeleteOnClose);
    move(0, 0);
    resize(900, 640);
    editor_.Abrir();
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Selecione o Caixa"), this));
    ESTACAO = new QComboBox(this);
    ESTACAO->setObjectName(QStringLiteral("ESTACAO"));
    ESTACAO->setEditable(true);
    ESTACAO->setValidator(new QIntValidator(1, 99999, ESTACAO));
    topo->addWidget(ESTACAO);
    topo->addStretch();
    l->addLayout(topo);
    paginas = new PaginasParametros(editor_, this);
    l->addWidget(paginas, 1);
    auto* h = new QHBoxLayout;
    incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), this);
    alterar = new QPushButton(QStringLiteral("&Alterar - [F4]"), this);
    salvar = new QPushButton(QStringLiteral("&Salvar - [F7]"), this);
    abandonar = new QPushButton(QStringLiteral("[F8] - A&bandonar"), this);
    excluir = new QPushButton(QStringLiteral("&Excluir - [F3] "), this);
    for (QPushButton* b : {incluir, alterar, salvar, abandonar, excluir}) h->addWidget(b);
    h->addStretch();
    l->addLayout(h);
    connect(incluir, &QPushButton::clicked, this, &TFrmParametrosPDV::IncluirClick);
    connect(alterar, &QPushButton::clicked, this, &TFrmParametrosPDV::AlterarClick);
    connect(salvar, &QPushButton::clicked, this, &TFrmParametrosPDV::SalvarClick);
    connect(abandonar, &QPushButton::clicked, this, &TFrmParametrosPDV::AbandonarClick);
    connect(excluir, &QPushButton::clicked, this, &TFrmParametrosPDV::ExcluirClick);
    // activated fires only on a choice made by the user, so the setCurrentIndex calls in this
    // class never select a station in the editor.
    connect(ESTACAO, &QComboBox::activated, this, &TFrmParametrosPDV::estacaoEscolhida);
    AbreTabelas();
    habilitaBotoes(false);
}

// Reloads the station list and keeps the current text selected if it is still listed. The text is
// read before clear(), which would wipe it.
void TFrmParametrosPDV::AbreTabelas()
{
    const QSignalBlocker b(ESTACAO);
    const QString atual = ESTACAO->currentText();
    ESTACAO->clear();
    for (int e : editor_.Estacoes()) ESTACAO->addItem(QString::number(e));
    // The first addItem into an empty combo selects that item by itself. This line undoes that:
    // with no earlier text, or with a station no longer listed, findText gives -1 and nothing
    // stays selected. The match is exact, so "1" does not pick "10".
    ESTACAO->setCurrentIndex(ESTACAO->findText(atual));
}

// Loads the chosen station into the editor and sets escolhida_, which AlterarClick and
// ExcluirClick require.
void TFrmParametrosPDV::estacaoEscolhida()
{
    if (editando_ || ESTACAO->currentText().isEmpty()) return;
    editor_.Selecionar(ESTACAO->currentText().toInt());
    escolhida_ = true;
    paginas->Atualizar();
}

// Switches the whole window between its two modes. While browsing, the pages are disabled and only
// show values; while editing, the station box is locked so the editor cannot be moved to another
// station before Salvar or Abandonar.
void TFrmParametrosPDV::habilitaBotoes(bool editando)
{
    editando_ = editando;
    incluir->setEnabled(!editando);
    alterar->setEnabled(!editando);
    excluir->setEnabled(!editando);
    salvar->setEnabled(editando);
    abandonar->setEnabled(editando);
    paginas->setEnabled(editando);
    ESTACAO->setEnabled(!editando);
}

void TFrmParametrosPDV::IncluirClick()
{
    paginas->setCurrentIndex(0);
    AbreTabelas();
    const int n = editor_.Incluir();
    const QSignalBlocker b(ESTACAO);
    // Has to come before setEditText, since dropping the selection also clears the edit text. The
    // new number is then shown as plain text, without needing a list entry.
    ESTACAO->setCurrentIndex(-1);
    ESTACAO->setEditText(QString::number(n));
    paginas->Atualizar();
    habilitaBotoes(true);
    salvar->setToolTip(QStringLiteral("Salvar inclusão do novo Registro"));
    abandonar->setToolTip(QStringLiteral("Abandonar inclusão do novo Registro"));
    // Focus is set only after habilitaBotoes(true), because a widget on disabled pages would not
    // take it. Campo may return null, in which case the focus is left alone.
    if (QWidget* c = paginas->Campo(QStringLiteral("parametros_pdv"), QStringLiteral("cortar_papel"))) c->setFocus();
}

// Makes no editor call: the station is already loaded by estacaoEscolhida or by the last save, so
// only the mode changes.
void TFrmParametrosPDV::AlterarClick()
{
    if (!escolhida_) {
        funcoes::Alerta(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
        return;
    }
    paginas->setCurrentIndex(0);
    habilitaBotoes(true);
    salvar->setToolTip(QStringLiteral("Salvar Alteração Do Registro Atual"));
    abandonar->setToolTip(QStringLiteral("Abandonar Alteração Do Registro Atual"));
    if (QWidget* c = paginas->Campo(QStringLiteral("parametros_pdv"), QStringLiteral("cortar_papel"))) c->setFocus();
}

void TFrmParametrosPDV::SalvarClick()
{
    // The focused field gives up focus first, so a text still being typed is finished before the
    // editor saves.
    if (QWidget* f = focusWidget()) f->clearFocus();
    try {
        editor_.Confirmar();
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        // Returning here keeps the window in edit mode with the values still on the pages.
        return;
    }
    escolhida_ = true;
    habilitaBotoes(false);
    AbreTabelas();
    // The station is taken from the editor, not from the box. After saving a new station 4, the
    // reloaded list is searched for "4" and that entry becomes the selected one.
    ESTACAO->setCurrentIndex(ESTACAO->findText(QString::number(editor_.Estacao())));
    paginas->Atualizar();
}

// Serves both a new record and a change. Afterwards no station is chosen, even if one was before,
// so the user has to pick one again before altering or deleting.
void TFrmParametrosPDV::AbandonarClick()
{
    habilitaBotoes(false);
    ESTACAO->setCurrentIndex(-1);
    editor_.Abandonar();
    escolhida_ = false;
    paginas->Atualizar();
}

void TFrmParametrosPDV::ExcluirClick()
{
    if (!escolhida_) {
        funcoes::Alerta(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    // A false result means the editor refused; the station then stays chosen and on display.
    if (!editor_.Excluir()) {
        funcoes::Alerta(QStringLiteral("Não É Possível Excluir Este Registro !"));
        return;
    }
    // Without this reset, Alterar and Excluir would still accept the station just deleted.
    escolhida_ = false;
    paginas->Atualizar();
}

void TFrmParametrosPDV::keyPressEvent(QKeyEvent* e)
{
    // Esc closes; what was being typed is not saved.
    if (e->key() == Qt::Key_Escape) {
        // While browsing there is no edit to drop, so the editor is left untouched.
        if (editando_) editor_.Abandonar();
        close();
        return;
    }
    if (UFuncoesCaixa::EnterNoFormulario(this, e)) return;
    QWidget::keyPressEvent(e);
}

}  // namespace parametroscaixa
