/*
 * Carries one sale through the popular-pharmacy programme: request, answer, confirmation and
 * coupon. SolicitarFPVenda builds a request from the open sale, keeps it in the station's row and
 * writes the answers back to the items. After the commit ConfirmarFPVenda reads that row again, so
 * the two phases share state through the database and must run in this order for the same station.
 * The context passed in supplies date, client, dialog and printer. LigarFarmaciaPopularVenda
 * installs the hooks through which the sale screen and the sale print start these steps.
 */
#include "pharmacy/ui/farmacia_popular_venda.h"

#include "pharmacy/farmaciapopular/estorno_fp.h"
#include "pharmacy/farmaciapopular/solicitacao_fp.h"
#include "sales/print/impressao_venda.h"
#include "sales/screen/farmacia_popular_tela.h"
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "sales/screen/venda_aberta.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/modal.h"

#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace farmacia::ui {

namespace {

// The whole text an item's trimmed authorisation must equal for ConfirmarFPVenda to go on; the
// accent and the capitals count.
const QString kAutorizado = QStringLiteral("Pré Autorizado");

// A programme item counts as unauthorised when its answer, outer spaces aside, does not begin with
// "Pré": an empty answer or a refusal text counts, " Pré Autorizado" does not. Items outside the
// programme never count.
bool semAutorizacao(const TelaVenda::ItemAberto& i)
{
    return i.fp && !i.autorizacao.trimmed().startsWith(QStringLiteral("Pré"));
}

}  // namespace

void MostrarRetornoFP(const QString& texto)
{
    // The dialog lives on the stack and owns its widgets through the layouts, so they all go when
    // the function returns. The modal run holds the caller: SolicitarFPVenda makes its offer to
    // sell outside the programme after this window has closed.
    QDialog d;
    d.setObjectName(QStringLiteral("FrmRetornoFP"));
    d.setWindowTitle(QStringLiteral("Retorno Farmácia popular"));
    auto* v = new QVBoxLayout(&d);
    auto* grupo = new QGroupBox(QStringLiteral("Respostas do sistema Farmácia Popular"));
    auto* g = new QVBoxLayout(grupo);
    auto* t = new QPlainTextEdit(texto);
    t->setObjectName(QStringLiteral("mmo1"));
    t->setReadOnly(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette cores = t->palette();
    cores.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x5B));
    t->setPalette(cores);
    g->addWidget(t);
    v->addWidget(grupo, 1);
    auto* continuar = new QPushButton(QStringLiteral("[ESC] &Continuar"));
    QObject::connect(continuar, &QPushButton::clicked, &d, &QDialog::accept);
    v->addWidget(continuar, 0, Qt::AlignRight);
    d.resize(520, 420);
    funcoes::ExecutarModal(d);
}

void OferecerVendaForaDoPrograma(TelaVenda::VendaAberta& venda)
{
    // Also reached after a fully authorised request, where no item matches and nothing is asked.
    if (std::none_of(venda.Itens().begin(), venda.Itens().end(), semAutorizacao)) return;
    if (funcoes::perguntaNao(QStringLiteral("Deseja vender fora do Programa Farmácia Popular, pelo preço normal, os produtos "
                                            "do programa que não foram autorizados?"))) {
        // A yes here settles the matter, so the question about removal is put just to those who
        // declined this one.
        venda.VenderForaDoProgramaFP();
        return;
    }
    if (funcoes::perguntaNao(QStringLiteral("Deseja retirar da venda os produtos do Programa Farmácia Popular que não foram "
                                            "autorizados?")))
        venda.RetirarItensNaoAutorizadosFP();
}

ContextoFPVenda ContextoFPVendaPadrao(int loja)
{
    ContextoFPVenda c;
    c.loja = loja;
    // The mode is read from the database each time a client is asked for, so a changed setting
    // takes effect at the next request. The member has no default and is called unchecked: a
    // context built by hand must set it.
    c.cliente = [](QSqlDatabase db, int estacao, int lj) {
        const QString modo = popular::ModoFarmaciaPopular(db, estacao, lj);
        return std::make_unique<popular::ClienteFP>(popular::EnderecoDoModo(modo));
    };
    c.mostrar = MostrarRetornoFP;
    // Touches no printer and just tells whether there were lines; LigarFarmaciaPopularVenda
    // replaces it, since printing needs a database to find the station's port.
    c.imprimir = [](const QStringList& linhas, int) { return !linhas.isEmpty(); };
    return c;
}

bool SolicitarFPVenda(TelaVenda::VendaAberta& venda, const ContextoFPVenda& c)
{
    QSqlDatabase db = venda.Banco();
    const TelaVenda::CabecalhoAberto& cab = venda.Cabecalho();
    // Every refusal about the date is shown before giving up, so the operator can correct them
    // together. This runs before the items are looked at and before anything is sent.
    const QStringList recusas = popular::RecusasDataReceita(cab.dataPrescricao, c.hoje());
    for (const QString& r : recusas) funcoes::Alerta(r);
    if (!recusas.isEmpty()) return false;
    if (venda.Itens().empty()) {
        funcoes::Alerta(QStringLiteral("Nenhum Produto incluido"));
        return false;
    }
    popular::Solicitacao s;
    s.estacao = venda.Estacao();
    s.loja = c.loja;
    s.codigoVendedor = cab.codigoVendedor;
    // the CPF typed at the counter is the patient's; the customer's registered one only fills a box
    // left empty (the default customer has none, and the patient need not be the customer)
    s.cpfPaciente = cab.cpfCnpj.trimmed();
    if (s.cpfPaciente.isEmpty() && cab.codigoCliente > 0) s.cpfPaciente = popular::CpfDoCliente(db, cab.codigoCliente).trimmed();
    // A doctor number of zero or below means none was given and travels as an empty string, not as
    // "0".
    s.crm = cab.crmMedico > 0 ? QString::number(cab.crmMedico) : QString();
    s.ufCrm = cab.ufCrm;
    s.dataReceita = cab.dataPrescricao;
    std::vector<int> linhas;
    for (size_t i = 0; i < venda.Itens().size(); ++i) {
        const TelaVenda::ItemAberto& it = venda.Itens()[i];
        if (!it.fp) continue;
        // A single programme item with a zero or negative programme price stops the whole request;
        // the other items are not sent without it.
        if (it.valorFp <= Currency()) {
            funcoes::Alerta(QStringLiteral("O produto %1 - %2 não tem preço do Programa Farmácia Popular: informe o preço "
                                           "Farmácia Popular no cadastro do produto ou retire-o da venda.")
                                .arg(it.codigoProduto)
                                .arg(it.nome.trimmed()));
            return false;
        }
        popular::ItemSolicitacao item;
        item.codigoBarra = popular::CodigoBarraFP(db, it.codigoProduto);
        item.nome = it.nome;
        item.qtd = it.linha.qtd;
        item.comprimidos = it.qtdComprimidos;
        item.prescrita = it.qtdPrescrita;
        item.valorFp = Decimal::fromCurrency(it.valorFp);
        s.itens << item;
        linhas.push_back(int(i));
    }
    // Once a request has gone, the station's row no longer holds an earlier accepted answer: an
    // earlier authorisation the items still show would be paid at the counter and never confirmed
    // after the commit. Without this request's answer they are told not authorised (asked again,
    // the request goes with its code; or sold outside the programme).
    bool enviada = false;
    // Does nothing until the request was stored as sent: a failure before that leaves the items'
    // earlier answers valid. Afterwards it clears the text and both amounts of the request's
    // lines, skipping those that have neither text nor subsidy.
    const auto semAutorizacao = [&] {
        if (!enviada) return;
        for (const int l : linhas) {
            if (size_t(l) >= venda.Itens().size()) continue;
            const TelaVenda::ItemAberto& it = venda.Itens()[size_t(l)];
            if (!it.autorizacao.isEmpty() || !it.valorDatasus.isZero()) venda.DefinirAutorizacaoFP(l, QString(), Currency(), Currency());
        }
    };
    try {
        auto cliente = c.cliente(db, s.estacao, s.loja);
        // asked again (its answer lost, or pressed once more), the sale's request keeps its code
        s.coSolicitacao = popular::CodigoSolicitacaoEmCurso(db, s.estacao, s.loja, s.cpfPaciente);
        // The callback stores the request first and raises the flag second. If storing throws,
        // enviada stays false and the items keep what they had.
        popular::Solicitar(db, *cliente, s, c.hoje(), [db, &enviada](const popular::Solicitacao& e) {
            popular::GuardarSolicitacaoEnviada(db, e);
            enviada = true;
        });
        // Still inside the try on purpose of the rule above: if the accepted answer cannot be
        // stored, the handlers clear the items, because ConfirmarFPVenda would find no accepted
        // request to confirm.
        if (s.autorizada) popular::GuardarSolicitacao(db, s);
        else popular::EsquecerSolicitacao(db, s.estacao);
    } catch (const popular::EServicoFPIndisponivel& e) {
        semAutorizacao();
        // the sale need not wait for the service: its items may go outside the programme
        funcoes::Alerta(e.Message());
        OferecerVendaForaDoPrograma(venda);
        return false;
    } catch (const std::exception& e) {
        // Any other error is shown without the offer to sell outside the programme; the sale stays
        // open with its items.
        semAutorizacao();
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
        return false;
    }
    // Answers are written even when the request as a whole was not accepted, so a refusal text
    // reaches its item and semAutorizacao then picks that item up for the offer.
    for (int k = 0; k < s.itens.size(); ++k) {
        const popular::ItemSolicitacao& i = s.itens[k];
        if (i.autorizacao.isEmpty()) continue;
        venda.DefinirAutorizacaoFP(linhas[size_t(k)], i.autorizacao, i.valorPaciente.toCurrency(), i.valorDatasus.toCurrency());
    }
    if (c.mostrar) c.mostrar(s.texto);
    OferecerVendaForaDoPrograma(venda);
    return s.autorizada;
}

std::optional<popular::Confirmacao> ConfirmarFPVenda(TelaVenda::VendaAberta& venda, int numeroVenda, const ContextoFPVenda& c)
{
    QSqlDatabase db = venda.Banco();
    // Both conditions are needed. A stored row without an authorised item in this sale may belong
    // to another sale, and an authorised item without a row leaves nothing to confirm.
    const bool preAutorizada = std::any_of(venda.Itens().begin(), venda.Itens().end(), [](const TelaVenda::ItemAberto& i) {
        return i.fp && i.autorizacao.trimmed() == kAutorizado;
    });
    std::optional<popular::Solicitacao> guardada = popular::SolicitacaoGuardada(db, venda.Estacao());
    if (!preAutorizada || !guardada) return std::nullopt;
    const popular::Solicitacao& s = *guardada;
    // the request belongs to the sale just posted, whatever its confirmation answers: kept, the same
    // patient's next sale at this station would ask with this one's code (one the programme may
    // already have confirmed)
    popular::Confirmacao r;
    try {
        auto cliente = c.cliente(db, s.estacao, s.loja);
        r = popular::Confirmar(db, *cliente, s, numeroVenda, c.hoje());
    } catch (...) {
        // A failure to drop the row is swallowed here so that the rethrow below hands the caller
        // the confirmation's own error.
        try {
            popular::EsquecerSolicitacao(db, s.estacao);
        } catch (const std::exception&) {
        }
        throw;
    }
    popular::EsquecerSolicitacao(db, s.estacao);
    if (c.mostrar && !r.texto.isEmpty()) c.mostrar(r.texto);
    // Registration and coupon errors are reported but do not end the function: a coupon that did
    // arrive is still printed and the result returned.
    if (!r.erroRegistro.isEmpty()) funcoes::Erro(r.erroRegistro);
    if (!r.erroCupom.isEmpty()) funcoes::Erro(r.erroCupom);
    if (!r.cupom.isEmpty() && c.imprimir) c.imprimir(r.cupom, s.estacao);
    return r;
}

void ImprimirCupomDaVenda(QSqlDatabase db, int estacao, int numeroVenda, const ContextoFPVenda& c)
{
    const QString cupom = popular::CupomVinculadoDaVenda(db, numeroVenda);
    // Skipping empty parts makes an empty coupon give an empty list, so nothing is printed. It
    // also drops blank lines: "A\r\n\r\nB" prints as A and B.
    const QStringList linhas = cupom.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!linhas.isEmpty() && c.imprimir) c.imprimir(linhas, estacao);
}

void LigarFarmaciaPopularVenda(std::function<int()> loja)
{
    // the station's printer of the database in use
    auto contexto = [loja](QSqlDatabase db) {
        ContextoFPVenda c = ContextoFPVendaPadrao(loja ? loja() : 1);
        c.imprimir = [db](const QStringList& linhas, int estacao) {
            return popular::ImprimirCupomVinculado(linhas, popular::PortaDaEstacao(db, estacao), QStringLiteral("Cupom Vinculado"));
        };
        return c;
    };
    TelaVenda::FarmaciaPopularTela().solicitar = [contexto](TelaVenda::TFrmInclusaoVendas& f) {
        SolicitarFPVenda(f.Venda(), contexto(f.Venda().Banco()));
    };
    TelaVenda::FarmaciaPopularTela().confirmar = [contexto](TelaVenda::VendaAberta& v, int numero) {
        ConfirmarFPVenda(v, numero, contexto(v.Banco()));
    };
    UFuncoesVendas::ImpressaoFarmaciaPopular() = [contexto](QSqlDatabase db, int estacao, int numero) {
        ImprimirCupomDaVenda(db, estacao, numero, contexto(db));
    };
}

}  // namespace farmacia::ui
