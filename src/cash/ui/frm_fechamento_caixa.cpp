/*
 * Shows the totals of the open register in two closing forms, a detailed and a simple one, and
 * posts the closing. Preparar() totals the register, reads its row and hands it to mostrar(),
 * which fills the fields and keeps the row in registro_. ConfirmarClick() compares the cash
 * counted in the drawer with registro_, then gives the same totals to fechar(), the posting
 * routine both forms share. When the posting finds other totals, mostrar() replaces registro_ with
 * the row read again and the user has to confirm once more. Voucher, e-mail and the end-of-shift
 * steps run only after fechar() has returned a row, and Preparar() has to succeed first because
 * everything later rests on registro_.
 */
#include "cash/ui/frm_fechamento_caixa.h"

#include "cash/comprovantes.h"
#include "cash/email_fechamento.h"
#include "cash/lancamentos_caixa.h"
#include "cash/ui/frm_movimento_caixa.h"
#include "platform/settings.h"
#include "shell/bancodados.h"
#include "shell/estacao.h"
#include "shell/funcoes_ambiente.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace UFuncoesCaixa {

// Each points to the latest form of its kind, set by the constructor and reset by the destructor;
// null means none is open.
TFrmFechamentoCaixa* FrmFechamentoCaixa = nullptr;
TFrmFechamentoCaixaSimples* FrmFechamentoCaixaSimples = nullptr;

// The header's extern declaration gives this const external linkage; without it the text would be
// local to this file.
const QString kTotaisAlterados = QStringLiteral(
    "Houve movimentação no caixa depois que os totais foram exibidos. Confira os novos valores e confirme "
    "novamente.");

namespace {

// One line of a group. The column name serves three ends: it names the field, it is the key in
// campos, and preencher() finds the field's value by it, so it has to match the totals' column
// exactly.
struct Campo {
    const char* rotulo;
    const char* coluna;
};

// The labels are plain char literals with accents ("Cartão"), so they are converted as UTF-8
// explicitly.
QString u8(const char* t) { return QString::fromUtf8(t); }

// A group of read-only amounts. A column shown in two groups (the cash sales' total under
// "Fechamento Geral" and under "Totalizadores Vendas") is one figure: every field of it is filled
// from the same row (campos keeps the first field of each column).
void grupo(QWidget* dono, QVBoxLayout* destino, const char* titulo, std::initializer_list<Campo> lista,
           std::map<QString, CampoValor*>& campos, std::map<QString, QLabel*>* rotulos = nullptr)
{
    auto* g = new QGroupBox(u8(titulo), dono);
    auto* f = new QFormLayout(g);
    for (const Campo& c : lista) {
        auto* v = new CampoValor(u8(c.coluna), g, true);
        auto* l = new QLabel(u8(c.rotulo), g);
        f->addRow(l, v);
        // emplace leaves an existing entry alone, so for venda_total, listed under two groups, the
        // map keeps the field of the group built first. The second field is reachable only through
        // its object name, which is how preencher() fills it.
        campos.emplace(u8(c.coluna), v);
        // Unlike campos, a repeated column here replaces the label stored before. Groups whose
        // labels are not needed later pass no map.
        if (rotulos) (*rotulos)[u8(c.coluna)] = l;
    }
    destino->addWidget(g);
}

// The groups side by side, a column each list, so that the whole closing reads on one screen
// (1366x768) without scrolling; each column's groups keep to its top.
std::vector<QVBoxLayout*> colunas(QFormLayout* destino, int n)
{
    auto* linha = new QHBoxLayout;
    std::vector<QVBoxLayout*> r;
    for (int i = 0; i < n; ++i) {
        auto* c = new QVBoxLayout;
        // Equal stretch factors give the columns the same share of the width, whatever their
        // groups hold.
        linha->addLayout(c, 1);
        r.push_back(c);
    }
    destino->addRow(linha);
    return r;
}

// Has to run after the last group is added: the stretch takes the space left at the bottom, and a
// group added later would land below it instead of next to the others.
void fecharColunas(const std::vector<QVBoxLayout*>& cs)
{
    for (QVBoxLayout* c : cs) c->addStretch(1);
}

// Every amount field of the form, each shown with its column's value.
void preencher(QWidget* form, const TotaisCaixa& valores)
{
    // The search goes by object name over all children, so it also reaches the repeated fields
    // that campos does not hold. A field whose name is not among the totals keeps what it shows.
    for (CampoValor* w : form->findChildren<CampoValor*>()) {
        const auto v = valores.Valores().find(w->objectName());
        if (v != valores.Valores().end()) w->DefinirValor(v->second);
    }
}

const QString kGrupoLegendas = QStringLiteral("PAFechamentoCaixa");

// True when the configured database server is this machine: no connection object, a blank name or
// "localhost" in any case. " LocalHost " gives true after trimming; any other name gives false,
// even if it leads back to the same machine.
bool localHost()
{
    const QString h = BancoDados ? BancoDados->Configuracao().servidor.trimmed() : QString();
    return h.isEmpty() || h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

// The closing's posting as both forms run it: the register row as closed, or nothing when the totals
// moved (shown again) or the register was no longer open (the form closes).
template <typename Lancar, typename Mostrar>
std::optional<TotaisCaixa> fechar(FormCaixa* form, QSqlDatabase db, const RegistroCaixa& reg,
                                  const std::vector<QString>& colunas, Lancar lancar, Mostrar mostrar)
{
    // Filled by lancar with the totals it worked out itself, which may differ from the ones in
    // reg.
    TotaisCaixa atuais;
    try {
        if (lancar(&atuais) == ResultadoFechamento::Alterado) {
            // reg refers to the form's own registro_, so mostrar() overwrites it here. That is
            // harmless because r is a separate copy and reg is not read again before the return.
            // The next confirmation then starts from the new totals.
            if (const auto r = LerRegistro(db, reg.numero, reg.estacao)) mostrar(*r);
            funcoes::Alerta(kTotaisAlterados);
            return std::nullopt;
        }
    } catch (const ECaixa& e) {
        funcoes::Alerta(e.Message());
        form->close();
        return std::nullopt;
    } catch (const std::exception& e) {
        // a closing that may stand is never told failed
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, funcoes::MensagemErroUsuario(e),
            {QStringLiteral("o fechamento do caixa nº %1 era gravado").arg(reg.numero), QStringLiteral("o caixa foi fechado"),
             QStringLiteral("se o caixa desta estação ainda está aberto"), QStringLiteral("fechar de novo"), {}}));
        return std::nullopt;
    }
    // Starts from the row as shown and replaces only the columns the form's closing works out,
    // taking them from the posting. A column outside the list keeps the value read with the row,
    // so the voucher gets a complete set of amounts.
    TotaisCaixa linha = reg.valores;
    for (const QString& c : colunas) linha[c] = atuais[c];
    return linha;
}

// The drawer's count beside the figure the totals give: the field starts empty, so the cashier
// counts instead of confirming a figure; the difference shows as it is typed.
CampoValor* campoContado(QWidget* dono, QVBoxLayout* coluna, QLabel*& diferenca)
{
    auto* g = new QGroupBox(QStringLiteral("Conferência da gaveta"), dono);
    auto* f = new QFormLayout(g);
    auto* contado = new CampoValor(QStringLiteral("dinheiro_contado"), g);
    contado->DefinirRotulo(QStringLiteral("Dinheiro contado"));
    contado->clear();
    // Handed back through the reference parameter, so the form can rewrite the label when the
    // count or the expected cash changes.
    diferenca = new QLabel(g);
    diferenca->setObjectName(QStringLiteral("diferenca_gaveta"));
    diferenca->setWordWrap(true);
    f->addRow(QStringLiteral("Dinheiro contado"), contado);
    f->addRow(QStringLiteral("Diferença"), diferenca);
    coluna->addWidget(g);
    return contado;
}

// Text for the difference label, worked out as counted minus expected. With 150,00 expected, a
// count of 148,50 gives -1,50 and "falta na gaveta", and 160,00 gives 10,00 and "sobra na gaveta".
// The empty and invalid cases come first because the amount is only meaningful once the text is
// valid.
QString textoDiferenca(const CampoValor* contado, Currency esperado)
{
    if (contado->text().trimmed().isEmpty()) return QStringLiteral("Conte o dinheiro da gaveta e informe-o acima.");
    if (!contado->Valido()) return contado->MensagemInvalido();
    const Currency d = contado->Valor() - esperado;
    if (d.isZero()) return QStringLiteral("0,00 (confere com o dinheiro do caixa)");
    return d.toStringBR(2, true) + (d < Currency() ? QStringLiteral(" (falta na gaveta)") : QStringLiteral(" (sobra na gaveta)"));
}

// Before the closing: the count is asked when not typed, and a difference is told; either goes on
// only on "Sim" (No is the default). The closing keeps the totals' figure as ever.
bool conferirGaveta(CampoValor* contado, Currency esperado)
{
    if (contado->text().trimmed().isEmpty())
        return funcoes::perguntaNao(
            QStringLiteral("O dinheiro contado na gaveta não foi informado. Deseja fechar o caixa sem conferir?"));
    // An unreadable count stops the closing here, before its value enters the subtraction.
    if (!funcoes::ConferirValores({contado})) return false;
    const Currency d = contado->Valor() - esperado;
    if (d.isZero()) return true;
    // The wording carries the sign, so the amount is shown without it: 148,50 counted against
    // 150,00 reads "faltam 1,50".
    return funcoes::perguntaNao(QStringLiteral("O dinheiro contado (%1) difere do dinheiro do caixa (%2): %3 %4.\r"
                                               "Deseja fechar o caixa com essa diferença?")
                                    .arg(contado->Valor().toStringBR(2, true), esperado.toStringBR(2, true),
                                         d < Currency() ? QStringLiteral("faltam") : QStringLiteral("sobram"),
                                         d.abs().toStringBR(2, true)));
}

}  // namespace

// Builds the groups into four columns, collecting the value fields in campos and some of the
// labels in rotulos, a map needed only while the form is built. The amounts stay unfilled until
// Preparar() calls mostrar().
TFrmFechamentoCaixa::TFrmFechamentoCaixa(QSqlDatabase db, QWidget* parent)
    : FormCaixa(QStringLiteral("Fechamento de Caixa"), QStringLiteral("FrmFechamentoCaixa"), db, parent)
{
    FrmFechamentoCaixa = this;
    turno = new QLabel(this);
    turno->setObjectName(QStringLiteral("turno"));
    formulario()->addRow(QStringLiteral("Turno"), turno);
    std::map<QString, QLabel*> rotulos;
    const std::vector<QVBoxLayout*> c = colunas(formulario(), 4);
    grupo(this, c[0], "Totalizadores",
          {{"Dinheiro", "dinheiro"}, {"Cheque Bom", "cheque_bom"}, {"Cheque Pré", "cheque_pre"}, {"Cartão", "cartao"},
           {"PIX", "ticket"}, {"Outros", "outros"}, {"Troco", "troco"}, {"Farmácia Popular", "farmacia_popular"}},
          campos, &rotulos);
    // operator[] yields a null label for a key no group has added, so this name has to match the
    // column listed above, and the group has to be built before this line. The same holds for the
    // two "outros" labels further down.
    farmaciaPopular = rotulos[QStringLiteral("farmacia_popular")];
    grupo(this, c[1], "Fechamento Geral",
          {{"Abertura", "abertura_total"}, {"Suprimento", "suprim_total"}, {"Sangria", "sangria_total"},
           {"Devolução", "total_devolucao"}, {"Recebimento Conta", "receb_total"}, {"Venda A Vista", "venda_total"},
           {"Venda A Prazo", "total_venda_prazo"}, {"Total de Vendas", "total_venda_prazo_vista"},
           {"Desconto", "desconto"}, {"Juros", "juros"}, {"Total Movimentação", "total_movimentacao"},
           {"Fechamento", "fechamento"}, {"Adiantamento", "adiantamento"}},
          campos);
    grupo(this, c[0], "A CAIR NO BANCO", {{"Cartão", "total_cartao_cai"}, {"Cheque Pré", "total_cheque_pre_cai"}},
          campos);
    grupo(this, c[0], "Totais Cartão", {{"Crédito", "total_cartao_credito"}, {"Débito", "total_cartao_debito"}},
          campos);
    grupo(this, c[2], "Totalizadores Vendas",
          {{"Dinheiro", "venda_dinheiro"}, {"Cheque Bom", "venda_cheque_bom"}, {"Cheque Pré", "venda_cheque_pre"},
           {"Cartão", "venda_cartao"}, {"PIX", "venda_ticket"}, {"Outros", "venda_outros"}, {"Troco", "venda_troco"},
           {"Total", "venda_total"}},
          campos, &rotulos);
    grupo(this, c[3], "Totalizadores Recebimentos",
          {{"Dinheiro", "receb_dinheiro"}, {"Cheque Bom", "receb_cheque_bom"}, {"Cheque Pré", "receb_cheque_pre"},
           {"Cartão", "receb_cartao"}, {"PIX", "receb_ticket"}, {"Outros", "receb_outros"}, {"Troco", "receb_troco"},
           {"Total", "receb_total"}},
          campos, &rotulos);
    grupo(this, c[3], "Demonstrativo",
          {{"Venda Crédito Gerado", "venda_credito_compra_gerado"},
           {"Venda Crédito Utilizado", "venda_credito_compra_utilizado"},
           {"Receb Crédito Gerado", "receb_credito_compra_gerado"},
           {"Receb Crédito Utilizado", "receb_credito_compra_utilizado"},
           {"Total Crédito Gerado", "credito_compra_gerado"}, {"Total Crédito Utilizado", "credito_compra_utilizado"}},
          campos);
    contado = campoContado(this, c[2], diferenca);
    // Called only now because the drawer count is the last box to enter a column.
    fecharColunas(c);
    legendaOutrosVendas = rotulos[QStringLiteral("venda_outros")];
    legendaOutrosReceb = rotulos[QStringLiteral("receb_outros")];
    DescricaoOutros = new QLineEdit(this);
    DescricaoOutros->setObjectName(QStringLiteral("DescricaoOutros"));
    DescricaoOutros->setMaxLength(20);
    formulario()->addRow(QStringLiteral("Legenda de outros"), DescricaoOutros);
    // textChanged also fires when the program sets the text, so connecting before the setText()
    // below lets the saved legend reach both labels at once. Typing stores the legend on every
    // keystroke, without waiting for the closing to be confirmed.
    connect(DescricaoOutros, &QLineEdit::textChanged, this, [this](const QString& t) {
        legendaOutrosVendas->setText(t);
        legendaOutrosReceb->setText(t);
        platform::Settings::setValue(kGrupoLegendas, QStringLiteral("DescricaoOutros"), t);
    });
    DescricaoOutros->setText(
        platform::Settings::value(kGrupoLegendas, QStringLiteral("DescricaoOutros"), QStringLiteral("Outros")).toString());
    // registro_ is read when the text changes, not when the connection is made, so the comparison
    // follows the totals shown last. as_const selects the read-only operator[]; the other one
    // gives a writable element of the totals that the closing is later checked against.
    connect(contado, &QLineEdit::textChanged, this,
            [this] { diferenca->setText(textoDiferenca(contado, std::as_const(registro_.valores)[QStringLiteral("dinheiro")])); });
    adicionarBotoes();
    connect(confirmar, &QPushButton::clicked, this, &TFrmFechamentoCaixa::ConfirmarClick);
}

TFrmFechamentoCaixa::~TFrmFechamentoCaixa()
{
    // A newer form may have taken the pointer before this one is destroyed; clearing it without
    // the test would lose the newer form.
    if (FrmFechamentoCaixa == this) FrmFechamentoCaixa = nullptr;
}

// Makes r the row on screen and the row the next confirmation works from. Preparar() calls it
// first, and fechar() calls it again when the totals moved.
void TFrmFechamentoCaixa::mostrar(const RegistroCaixa& r)
{
    registro_ = r;
    for (auto& [c, w] : campos) w->DefinirValor(r.valores[c]);
    // Covers the second fields of venda_total and receb_total, which the loop over campos misses.
    preencher(this, r.valores);
    turno->setText(QString::number(vTurno));
    // A count already typed stays when the totals are shown again. Its text does not change then,
    // so the label has to be worked out here against the new cash figure.
    diferenca->setText(textoDiferenca(contado, r.valores[QStringLiteral("dinheiro")]));
}

bool TFrmFechamentoCaixa::Preparar()
{
    try {
        const bool farmacia = Host().RamoAtividade() == 4;
        // Label and field are shown or hidden together. Hiding affects the screen only: mostrar()
        // still fills the field and the column still goes to the closing with the others.
        farmaciaPopular->setVisible(farmacia);
        campos[QStringLiteral("farmacia_popular")]->setVisible(farmacia);
        const int estacao = funcoes::NumeroEstacao();
        const bool totalizado = TotalizaCaixa(db_, vNumeroCaixa, estacao, platform::caixas());
        // The row is read after the totalling, and not at all when that returns false. Both a
        // refused totalling and a missing row end as "nothing to close".
        const auto r = totalizado ? LerRegistro(db_, vNumeroCaixa, estacao) : std::nullopt;
        if (!r) {
            // Deferred to the next turn of the event loop, so the caller receives false before the
            // window closes. With the form as context, the call is dropped if the form is
            // destroyed first.
            QTimer::singleShot(0, this, &QWidget::close);
            return false;
        }
        mostrar(*r);
        return true;
    } catch (const std::exception& e) {
        funcoes::Erro(QStringLiteral("Ocorreu um erro inesperado, tente novamente!") + u'\r' + QStringLiteral("Erro: ") +
                      QString::fromUtf8(e.what()));
        return false;
    }
}

// Questions come first, while leaving still changes nothing; then the posting; then the voucher
// and e-mail, whose failure cannot undo it; last the shift, the export and the windows that
// depended on the register.
void TFrmFechamentoCaixa::ConfirmarClick()
{
    if (!conferirGaveta(contado, std::as_const(registro_.valores)[QStringLiteral("dinheiro")])) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente fechar o caixa?"))) return;
    // Its destructor puts the default printer back on every way out from here, early returns and
    // exceptions included, since printing the voucher may select another one. Declared after the
    // questions, it does nothing when the user backs out there.
    struct Restaura {
        ~Restaura() { funcoes::VoltatImpressoraPadrao(); }
    } restaura;
    const auto linha = fechar(
        this, db_, registro_, ColunasTotais(),
        [&](TotaisCaixa* atuais) {
            // registro_.valores are the figures the user has just confirmed; the posting measures
            // its own totals against them and leaves those in atuais.
            return LancarFechamento(db_, registro_.numero, registro_.estacao, registro_.valores, vTurno, atuais);
        },
        [&](const RegistroCaixa& r) { mostrar(r); });
    // Without a row nothing was confirmed as closed, so nothing below may run; the user has
    // already been told why.
    if (!linha) return;
    const LinhaParametros p = LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db_);
    const ImpressoraCaixa i = ImpressoraCaixa::De(p);
    // The closing is already posted here, so an error is only reported and the steps after this
    // block still run. A voucher that throws also skips the e-mail.
    try {
        if (i.generica)
            ImprimirComprovante(windowTitle(),
                                ComprovanteFechamento(i.cfg, EmpresaComprovante::Ler(db_), RelogioNegocio::Agora(),
                                                      registro_.numero, registro_.data, *linha, DescricaoOutros->text(),
                                                      Host().UsuarioNome()),
                                i.setaImpressora, i.outraImpressora);
        else if (const QString m = i.SemImpressao(QStringLiteral("O fechamento")); !m.isEmpty())
            funcoes::Aviso(m);
        if (p.Logico(QStringLiteral("fechamento_email")))
            EnviarFechamentoEmail(db_, p.Texto(QStringLiteral("email_enviar_fechamento")), registro_.numero,
                                  registro_.data, *linha);
    } catch (const std::exception& e) {
        funcoes::Erro(QStringLiteral("Ocorreu um erro inesperado, tente novamente!") + u'\r' + QStringLiteral("Erro: ") +
                      QString::fromUtf8(e.what()));
    }
    // A new shift is generated only when the closed register belongs to the current business day;
    // closing yesterday's register today leaves vTurno as it was.
    if (registro_.data == RelogioNegocio::Hoje()) vTurno = GerarTurno(db_);
    AposFechamento();
    funcoes::Aviso(QStringLiteral("Caixa Fechado !"));
    // The export is switched on only at the machine holding the database, and only if the
    // parameter has more than three characters: "abc" does not count, "abcd" does. The parameter
    // is not queried on other stations.
    if (localHost() &&
        LinhaParametros::Ler(QStringLiteral("parametros_nota"), db_).Texto(QStringLiteral("exportadados_servidor")).size() > 3)
        Host().LigarExportacaoDados();
    Host().FecharTelaVendas();
    // These windows post movements to the register, which is now closed. A null pointer means the
    // window is not open.
    if (FrmSangriaCaixa) FrmSangriaCaixa->close();
    if (FrmSuprimentoCaixa) FrmSuprimentoCaixa->close();
    close();
}

// Same construction as the detailed form with fewer amounts and two columns. No label map is
// passed because no label changes afterwards.
TFrmFechamentoCaixaSimples::TFrmFechamentoCaixaSimples(QSqlDatabase db, QWidget* parent)
    : FormCaixa(QStringLiteral("Fechamento De Caixa"), QStringLiteral("FrmFechamentoCaixaSimples"), db, parent)
{
    FrmFechamentoCaixaSimples = this;
    const std::vector<QVBoxLayout*> c = colunas(formulario(), 2);
    grupo(this, c[0], "Totalizadores",
          {{"Dinheiro", "dinheiro"}, {"Cheque Bom", "cheque_bom"}, {"Cheque Pré", "cheque_pre"}, {"Cartão", "cartao"},
           {"PIX", "ticket"}, {"Outros", "outros"}, {"Troco", "troco"}, {"Venda a Prazo", "total_venda_prazo"}},
          campos);
    grupo(this, c[1], "Fechamento Geral",
          {{"Abertura", "abertura_total"}, {"Suprimento", "suprim_total"}, {"Sangria", "sangria_total"},
           {"Recebimento Conta", "receb_total"}, {"Venda A Vista", "venda_total"}, {"Fechamento", "fechamento"}},
          campos);
    contado = campoContado(this, c[1], diferenca);
    fecharColunas(c);
    // Kept outside campos because its amount does not come from the register row:
    // TotalizarCaixaSimples() and the posting return it separately.
    desconto = new CampoValor(QStringLiteral("desconto"), this, true);
    formulario()->addRow(QStringLiteral("Desconto"), desconto);
    formulario()->addRow(QStringLiteral("CAIXA:"), new QLabel(funcoes::vParametrosEstacao, this));
    connect(contado, &QLineEdit::textChanged, this,
            [this] { diferenca->setText(textoDiferenca(contado, std::as_const(registro_.valores)[QStringLiteral("dinheiro")])); });
    adicionarBotoes();
    connect(confirmar, &QPushButton::clicked, this, &TFrmFechamentoCaixaSimples::ConfirmarClick);
}

TFrmFechamentoCaixaSimples::~TFrmFechamentoCaixaSimples()
{
    if (FrmFechamentoCaixaSimples == this) FrmFechamentoCaixaSimples = nullptr;
}

// Like the detailed form's, with the discount passed beside the row because RegistroCaixa is not
// its source here.
void TFrmFechamentoCaixaSimples::mostrar(const RegistroCaixa& r, Currency d)
{
    registro_ = r;
    for (auto& [c, w] : campos) w->DefinirValor(r.valores[c]);
    preencher(this, r.valores);
    // Set after preencher(), which goes by field name and would otherwise have the last word if
    // the totals also held a "desconto" column.
    desconto->DefinirValor(d);
    diferenca->setText(textoDiferenca(contado, r.valores[QStringLiteral("dinheiro")]));
}

bool TFrmFechamentoCaixaSimples::Preparar()
{
    const int estacao = funcoes::NumeroEstacao();
    // Register number 0 means there is none to close, and the status check is then not made.
    if (vNumeroCaixa == 0 || !StatusCaixaOk(false, true, db_, platform::caixas())) {
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
    try {
        // Totals first, so that the row read next holds the result; the discount comes back as the
        // return value and goes to mostrar() beside it.
        const Currency d = TotalizarCaixaSimples(db_, vNumeroCaixa, estacao);
        mostrar(*LerRegistro(db_, vNumeroCaixa, estacao), d);
        return true;
    } catch (const std::exception& e) {
        funcoes::Erro(QStringLiteral("Ocorreu um erro inesperado, tente novamente!") + u'\r' + QStringLiteral("Erro: ") +
                      QString::fromUtf8(e.what()));
        // Without totals there is nothing to confirm against, so the form closes once the error
        // has been read.
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
}

// Works as in the detailed form, but asks no general confirmation: the drawer check is the only
// question, and a count that matches goes straight to the posting.
void TFrmFechamentoCaixaSimples::ConfirmarClick()
{
    if (!conferirGaveta(contado, std::as_const(registro_.valores)[QStringLiteral("dinheiro")])) return;
    struct Restaura {
        ~Restaura() { funcoes::VoltatImpressoraPadrao(); }
    } restaura;
    // Both lambdas capture it by reference: the posting writes the discount it worked out, and the
    // second one shows that discount if the totals moved. After a closing it goes to the voucher.
    Currency d;
    const auto linha = fechar(
        this, db_, registro_, ColunasTotaisSimples(),
        [&](TotaisCaixa* atuais) {
            return LancarFechamentoSimples(db_, registro_.numero, registro_.estacao, registro_.valores, atuais, &d);
        },
        [&](const RegistroCaixa& r) { mostrar(r, d); });
    if (!linha) return;
    const ImpressoraCaixa i = ImpressoraCaixa::De(LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db_));
    if (i.generica)
        ImprimirComprovante(windowTitle(),
                            ComprovanteFechamentoSimples(i.cfg, EmpresaComprovante::Ler(db_), RelogioNegocio::Agora(),
                                                         registro_.numero, registro_.data, *linha, d),
                            i.setaImpressora, i.outraImpressora);
    else if (const QString m = i.SemImpressao(QStringLiteral("O fechamento")); !m.isEmpty())
        funcoes::Aviso(m);
    AposFechamento();
    funcoes::Aviso(QStringLiteral("Caixa Fechado !"));
    close();
}

}  // namespace UFuncoesCaixa
