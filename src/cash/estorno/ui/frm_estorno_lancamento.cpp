/*
 * Drives the cashier's reversal window, from its menu entry through opening a posting to
 * confirming its reversal. Opening asks AbrirLancamento for the posting, shows its data and keeps
 * it in aberto_; confirming builds the request from that kept posting and hands it to Estornar.
 * Closing drops aberto_ and brings back the typing state, which is also how the window starts and
 * how it ends a successful reversal. The number field with its open button and the confirm button
 * with its close button are enabled in turn. The global window pointer keeps the menu from
 * creating a second window.
 */
#include "cash/estorno/ui/frm_estorno_lancamento.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/ui/janela_mdi.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace EstornoCaixa {

const QString kMenuEstorno = QStringLiteral("&Estorno De Lançamento");
// Null while no window exists: the constructor sets it and the destructor clears it. It is only a
// way to find the window and does not own it.
TFrmEstornoLancamento* FrmEstornoLancamento = nullptr;

namespace {

// Disabled, not just read-only, so the field takes neither typing nor focus; the code can still
// fill it with setText.
QLineEdit* campoSomenteLeituraEstorno(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setEnabled(false);
    return e;
}

}  // namespace

TFrmEstornoLancamento::TFrmEstornoLancamento(QSqlDatabase db, QWidget* parent)
    : FormCaixa(QStringLiteral("Estorno De Lançamento"), QStringLiteral("FrmEstornoLancamento"), db, parent)
{
    FrmEstornoLancamento = this;
    auto* grupo = new QGroupBox(QStringLiteral("Tipo Estorno"), this);
    grupo->setObjectName(QStringLiteral("tipo"));
    auto* h = new QHBoxLayout(grupo);
    tipoLancamentos = new QRadioButton(QStringLiteral("Lançamentos"), grupo);
    tipoLancamentos->setObjectName(QStringLiteral("tipoLancamentos"));
    tipoPagamentos = new QRadioButton(QStringLiteral("Pagamentos"), grupo);
    tipoPagamentos->setObjectName(QStringLiteral("tipoPagamentos"));
    tipoLancamentos->setChecked(true);
    h->addWidget(tipoLancamentos);
    h->addWidget(tipoPagamentos);
    formulario()->addRow(grupo);

    lancamento = new QLineEdit(this);
    lancamento->setObjectName(QStringLiteral("lancamento"));
    lancamento->setMaxLength(9);
    // Nine digits reach at most 999999999, which still fits a 32-bit int. An empty text also
    // passes the validator, so it does not guarantee that a number was typed.
    lancamento->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), lancamento));
    abrir_lancamento = new QPushButton(QStringLiteral("Abrir Lançamento"), this);
    abrir_lancamento->setObjectName(QStringLiteral("abrir_lancamento"));
    fechar_lancamento = new QPushButton(QStringLiteral("Fechar Lançamento"), this);
    fechar_lancamento->setObjectName(QStringLiteral("fechar_lancamento"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(lancamento);
    linha->addWidget(abrir_lancamento);
    linha->addWidget(fechar_lancamento);
    formulario()->addRow(QStringLiteral("Lançamento"), linha);
    numero_data = campoSomenteLeituraEstorno(this, "numero_data");
    formulario()->addRow(QStringLiteral("Número - Data Caixa"), numero_data);
    cxLabel3 = new QLabel(QStringLiteral("Cliente / Histórico"), this);
    cxLabel3->setObjectName(QStringLiteral("cxLabel3"));
    cliente_historico = campoSomenteLeituraEstorno(this, "cliente_historico");
    formulario()->addRow(cxLabel3, cliente_historico);
    operacao = campoSomenteLeituraEstorno(this, "operacao");
    formulario()->addRow(QStringLiteral("Operação"), operacao);
    valor = new UFuncoesCaixa::CampoValor(QStringLiteral("valor"), this, true);
    valor->setEnabled(false);
    formulario()->addRow(QStringLiteral("Valor"), valor);
    adicionarBotoes();
    confirmar->setObjectName(QStringLiteral("Confirmar"));
    cancelar->setObjectName(QStringLiteral("Cancelar"));

    // The two radio buttons exclude each other within their group box, so listening to one catches
    // the change in both directions.
    connect(tipoPagamentos, &QRadioButton::toggled, this, [this] { tipoAlterado(); });
    connect(abrir_lancamento, &QPushButton::clicked, this, &TFrmEstornoLancamento::AbrirLancamentoClick);
    connect(fechar_lancamento, &QPushButton::clicked, this, &TFrmEstornoLancamento::FecharLancamentoClick);
    connect(confirmar, &QPushButton::clicked, this, &TFrmEstornoLancamento::ConfirmarClick);
    // Gives the window its starting state, so it must come last: it touches the fields, the
    // buttons and confirmar, which have to exist by then.
    FecharLancamentoClick();
}

TFrmEstornoLancamento::~TFrmEstornoLancamento()
{
    // The pointer is cleared only if it still names this window; had a later window replaced it,
    // that one must stay reachable.
    if (FrmEstornoLancamento == this) FrmEstornoLancamento = nullptr;
}

// Supplies the type only for opening a posting; the reversal takes it from aberto_.
TipoEstorno TFrmEstornoLancamento::tipo() const
{
    return tipoPagamentos->isChecked() ? TipoEstorno::Pagamento : TipoEstorno::Lancamento;
}

void TFrmEstornoLancamento::tipoAlterado()
{
    cxLabel3->setText(tipoPagamentos->isChecked() ? QStringLiteral("Fornecedor / Histórico")
                                                  : QStringLiteral("Cliente / Histórico"));
}

// Keeps and shows the posting only once AbrirLancamento has returned. When it throws EEstorno,
// aberto_ and the fields stay as they were and the cashier can correct the number.
void TFrmEstornoLancamento::AbrirLancamentoClick()
{
    try {
        const LancamentoAberto a =
            AbrirLancamento(db_, tipo(), lancamento->text(), UFuncoesCaixa::RelogioNegocio::Hoje());
        aberto_ = a;
        // The answer may be a payment although a cash row was asked for. Checking the button also
        // fires tipoAlterado, which changes the label to the supplier's.
        if (a.tipo == TipoEstorno::Pagamento) tipoPagamentos->setChecked(true);
        // Shows the number that will be reversed, which can differ from the typed text: "00042"
        // opened as posting 42 reads "42".
        lancamento->setText(QString::number(a.lancamento));
        numero_data->setText(a.numeroData);
        cliente_historico->setText(a.clienteHistorico);
        operacao->setText(a.descricaoOperacao);
        valor->DefinirValor(a.valor);
        // From here the number cannot change under the opened posting; another one needs
        // FecharLancamentoClick first.
        lancamento->setEnabled(false);
        abrir_lancamento->setEnabled(false);
        fechar_lancamento->setEnabled(true);
        confirmar->setEnabled(true);
        // Focus moves only after the button is enabled, because Qt ignores setFocus on a disabled
        // widget.
        confirmar->setFocus();
    } catch (const EEstorno& e) {
        funcoes::Alerta(e.Message());
        lancamento->setFocus();
    }
}

void TFrmEstornoLancamento::FecharLancamentoClick()
{
    // The chosen type is left as it is, so after a payment the next number is again looked up as a
    // payment.
    aberto_.reset();
    lancamento->clear();
    numero_data->clear();
    cliente_historico->clear();
    operacao->clear();
    valor->DefinirValor(Currency());
    lancamento->setEnabled(true);
    abrir_lancamento->setEnabled(true);
    fechar_lancamento->setEnabled(false);
    confirmar->setEnabled(false);
    lancamento->setFocus();
}

void TFrmEstornoLancamento::ConfirmarClick()
{
    // The button is disabled while nothing is open, but the method is public and can be called
    // without a click.
    if (!aberto_) return;
    // The release comes before the transaction: no dialog waits while rows are locked.
    if (PedeSenhaEstorno(db_, funcoes::NumeroEstacao()) && !UFuncoesUsuarios::VerficaUsuarioGerente()) return;
    PedidoEstorno p;
    p.tipo = aberto_->tipo;
    p.lancamento = aberto_->lancamento;
    // The day is read again instead of kept from the opening: a window left open past midnight
    // sends the new day, and Estornar refuses a posting of another day.
    p.hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    p.login = UFuncoesCaixa::Host().UsuarioLogin();
    p.nomeUsuario = UFuncoesCaixa::Host().UsuarioNome();
    p.idUsuario = UFuncoesCaixa::Host().UsuarioId();
    p.gerente = UFuncoesUsuarios::sessao_gerente();
    try {
        Estornar(db_, p);
    } catch (const EEstorno& e) {
        funcoes::Alerta(e.Message());
        // Returning here keeps aberto_ and the shown data, so the cashier still sees which posting
        // was refused.
        return;
    } catch (const std::exception& e) {
        // a reversal that may stand is never told failed: the posting stays shown for the check
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Erro ao estornar o lançamento!\n") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("o lançamento nº %1 era estornado").arg(p.lancamento), QStringLiteral("ele foi estornado"),
             QStringLiteral("o lançamento (aberto de novo, um estornado é dito) e o caixa"),
             QStringLiteral("estornar de novo"), {}}));
        return;
    }
    // Reached only when Estornar returned normally. Closing then empties aberto_, so another
    // confirm cannot send the same posting again.
    funcoes::Aviso(kSucesso);
    FecharLancamentoClick();
}

void AbrirEstornoLancamento(UFuncoesCaixa::MenuCaixa& menu, QSqlDatabase db)
{
    if (!UFuncoesCaixa::StatusCaixaOk(false, true, db)) return;
    // An existing window is reused with whatever posting it has open. Its number field takes the
    // focus only when enabled, that is, when no posting is open.
    if (FrmEstornoLancamento) {
        funcoes::TrazerAFrente(FrmEstornoLancamento);
        // the number typed next is the window's
        if (FrmEstornoLancamento->lancamento->isEnabled()) FrmEstornoLancamento->lancamento->setFocus();
        return;
    }
    auto* f = new TFrmEstornoLancamento(db);
    menu.MostrarForm(f);
    // Set again after the form is shown, since the constructor's own setFocus ran before that.
    f->lancamento->setFocus();
}

void RegistrarMenuEstorno(UFuncoesCaixa::MenuCaixa& menu, std::function<QSqlDatabase()> db)
{
    UFuncoesCaixa::MenuCaixa* m = &menu;
    // The connection is fetched at each click, not at registration. The menu is held by plain
    // pointer, so it must outlive this entry.
    menu.Adicionar(kMenuEstorno, [m, db] { AbrirEstornoLancamento(*m, db()); });
}

}  // namespace EstornoCaixa
