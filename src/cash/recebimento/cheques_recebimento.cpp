/*
 * Holds the cheques of an open receipt in two separate lists: parcelas_ for the instalments and
 * declarados_ for the declared cheque. GerarParcelas has to run first, because editing, preparing
 * and confirming all address an instalment by its index in the list it builds. PagamentoVenda does
 * the splitting and the spreading of differences, and the results are kept here. For cheque data,
 * PrepararCheque hands out a prefilled copy and ConfirmarCheque checks what comes back before
 * storing it through CadastrarCheque. ParcelasDoPagamento finally converts the list for the
 * posting.
 */
#include "cash/recebimento/cheques_recebimento.h"

#include "sales/payment/parcelas.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QSqlQuery>

namespace RecebimentoConta {

const QString kChequeNaoCadastrado = QStringLiteral("Cheque não cadastrado, Verifique!");
const QString kDiferencaChequesPre = QStringLiteral(
    "Existe Uma Diferença Entre O Valor Recebido Em Cheque Pré\r\nE O Total Dos Cheques Declarados Para Operação !\r\n"
    "Deseja Redeclarar Os Cheques ?");

namespace {

// Zero and negative numbers count as not filled in: 0 becomes an empty optional, 341 stays 341.
std::optional<int> opcional(int v) { return v > 0 ? std::optional<int>(v) : std::nullopt; }

}  // namespace

void ChequesRecebimento::GerarParcelas(Currency chequePre, int quantidade, const QDate& hoje)
{
    // Cleared before the check below, so a zero amount or a count under 1 leaves an empty list
    // instead of the previous instalments.
    parcelas_.clear();
    // The amount is judged after rounding to cents: 0.004 counts as zero and produces no
    // instalment.
    if (chequePre.roundTo(2) <= Currency() || quantidade < 1) return;
    for (const auto& p : PagamentoVenda::ChequesPreDatados(chequePre, quantidade, hoje)) {
        PagamentoVenda::ChequePagamento c;
        c.vencimento = p.vencimento;
        c.valor = p.valor;
        parcelas_.push_back(c);
    }
}

bool ChequesRecebimento::EditarValor(int indice, Currency valor)
{
    // EditaCheque works on plain instalments, so just the dates and values are handed over, in the
    // same order so that indice still fits.
    std::vector<PagamentoVenda::Parcela> ps;
    for (const auto& c : parcelas_) ps.push_back({c.vencimento, c.valor, 0});
    const PagamentoVenda::Edicao e = PagamentoVenda::EditaCheque(ps, indice, valor);
    // A filled recusa marks the refusal; leaving here keeps parcelas_ untouched.
    if (!e.recusa.isEmpty()) {
        funcoes::Aviso(e.recusa);
        return false;
    }
    // Copying back the value alone preserves the due dates and any cheque data already typed.
    for (size_t i = 0; i < parcelas_.size() && i < e.parcelas.size(); ++i) parcelas_[i].valor = e.parcelas[i].valor;
    return true;
}

int ChequesRecebimento::PrimeiraSemDados() const
{
    // The index counts from zero. An empty list also ends in -1, so -1 alone does not prove that
    // there are cheques.
    for (size_t i = 0; i < parcelas_.size(); ++i)
        if (!parcelas_[i].dados) return static_cast<int>(i);
    return -1;
}

void ChequesRecebimento::CadastrarCheque(int indice, const PagamentoVenda::ChequePagamento& dados, bool completo)
{
    // Nothing is validated at this point; ConfirmarCheque runs its checks before coming here.
    PagamentoVenda::CadastrarChequeNaLista(parcelas_, indice, dados, completo);
}

PagamentoVenda::ChequePagamento ChequesRecebimento::PrepararCheque(int indice)
{
    if (indice < 0 || indice >= static_cast<int>(parcelas_.size())) return {};
    // A copy: the stored instalment changes when the data are registered, not while they are being
    // prepared.
    PagamentoVenda::ChequePagamento c = parcelas_[static_cast<size_t>(indice)];
    // The first instalment has no model to copy from, and one that already has a holder keeps its
    // own data.
    if (indice > 0 && c.titular.trimmed().isEmpty()) {
        // the next cheque of one book: bank, account and holder as the first, its own number typed
        PagamentoVenda::ChequePagamento primeiro = parcelas_.front();
        primeiro.vencimento = c.vencimento;
        primeiro.valor = c.valor;
        // Keeping its own flag stops a confirmed first cheque from making this one look confirmed
        // to PrimeiraSemDados.
        primeiro.dados = c.dados;
        c = primeiro;
    }
    // Tested after the copy above, so a holder taken from the first cheque counts as filled and is
    // not replaced by the customer.
    const bool semTitular = c.titular.trimmed().isEmpty(), semCliente = c.nomeCliente.trimmed().isEmpty();
    if (!semTitular && !semCliente) return c;
    QSqlQuery q(db_);
    funcoes::Executa(q,
                     QStringLiteral("SELECT nome, cpf, cnpj, celular, telefone, pessoa FROM clientes WHERE codigo = :wCOD"),
                     {{QStringLiteral(":wCOD"), codigoCliente_}});
    // With no such customer the cheque goes back as it stands, blanks included.
    if (!q.next()) return c;
    const QString nome = q.value(0).toString().trimmed().left(60);
    // Person type F takes the cpf column; any other value, blank included, takes cnpj.
    const QString documento =
        (q.value(5).toString().trimmed().toUpper() == QLatin1String("F") ? q.value(1) : q.value(2)).toString().trimmed().left(25);
    const QString celular = q.value(3).toString().trimmed().left(15), telefone = q.value(4).toString().trimmed().left(15);
    if (semTitular) {
        c.titular = nome;
        c.telefoneTitular = telefone;
        c.celularTitular = celular;
        c.cpfCnpjTitular = documento;
    }
    if (semCliente) {
        c.nomeCliente = nome;
        c.telefoneCliente = telefone;
        c.celularCliente = celular;
        c.cpfCnpjCliente = documento;
    }
    return c;
}

bool ChequesRecebimento::ConfirmarCheque(int indice, const PagamentoVenda::ChequePagamento& dados,
                                         PagamentoVenda::CampoCheque* campo)
{
    using PagamentoVenda::CampoCheque;
    // Always returns false, so each check can show its message, set the field and leave in one
    // statement. campo may be null.
    const auto recusa = [campo](const QString& texto, CampoCheque c) {
        funcoes::Alerta(texto);
        if (campo) *campo = c;
        return false;
    };
    // The first failing check ends the method, so the user sees one message at a time.
    if (dados.titular.trimmed().isEmpty())
        return recusa(QStringLiteral("Nome do Titular não foi preenchido!"), CampoCheque::Titular);
    if (dados.cpfCnpjTitular.trimmed().isEmpty())
        return recusa(QStringLiteral("CPF/CNPJ não foi preenchido!"), CampoCheque::CpfCnpjTitular);
    if (!dados.vencimento.isValid()) return recusa(QStringLiteral("Vencimento não foi preenchido!"), CampoCheque::Vencimento);
    // An empty text means the document was accepted.
    if (const QString m = ConferirDocumentoTitular(dados.cpfCnpjTitular); !m.isEmpty())
        return recusa(m, CampoCheque::CpfCnpjTitular);
    // Reset on success so that the caller does not read a field left from an earlier refusal.
    if (campo) *campo = CampoCheque::Nenhum;
    CadastrarCheque(indice, dados, true);
    return true;
}

bool ChequesRecebimento::IncluirDeclarado(const ChequeDeclarado& c, CampoDeclarado* campo)
{
    const auto recusa = [campo](const char* texto, CampoDeclarado onde) {
        funcoes::Alerta(QString::fromUtf8(texto));
        if (campo) *campo = onde;
        return false;
    };
    // A second cheque is refused until the first is taken out with ExcluirDeclarado or
    // LimparDeclarados.
    if (!declarados_.empty()) return recusa("Apenas 1 cheque pode ser incluido !", CampoDeclarado::Titular);
    if (c.titular.trimmed().isEmpty()) return recusa("Nome Do Titular não Foi informado !", CampoDeclarado::Titular);
    if (c.valor.roundTo(2) <= Currency()) return recusa("Valor inválido !", CampoDeclarado::Valor);
    if (!c.dataPre.isValid()) return recusa("Data Pré não Foi informada !", CampoDeclarado::DataPre);
    ChequeDeclarado d = c;
    // Trimmed before being cut, so leading spaces do not use up the 45 characters.
    d.titular = d.titular.trimmed().toUpper().left(45);
    d.cpfCnpj = d.cpfCnpj.trimmed().toUpper().left(20);
    declarados_.push_back(d);
    if (campo) *campo = CampoDeclarado::Nenhum;
    return true;
}

void ChequesRecebimento::ExcluirDeclarado(int indice)
{
    // An index outside the list is ignored.
    if (indice >= 0 && indice < static_cast<int>(declarados_.size()))
        declarados_.erase(declarados_.begin() + indice);
}

Currency ChequesRecebimento::TotalDeclarado() const
{
    Currency t;
    for (const auto& d : declarados_) t += d.valor;
    return t;
}

std::vector<ParcelaCheque> ChequesRecebimento::ParcelasDoPagamento() const
{
    std::vector<ParcelaCheque> r;
    for (const auto& c : parcelas_) {
        ParcelaCheque p;
        p.vencimento = c.vencimento;
        p.valor = c.valor;
        p.comp = opcional(c.comp);
        p.numeroBanco = opcional(c.numeroBanco);
        p.agencia = opcional(c.agencia);
        p.c1 = opcional(c.c1);
        p.numeroConta = opcional(c.numeroConta);
        p.c2 = opcional(c.c2);
        p.numeroCheque = opcional(c.numeroCheque);
        p.c3 = opcional(c.c3);
        // Texts are cut to fixed widths here, whatever length was typed; a 30-character bank name
        // keeps its first 20.
        p.nomeBanco = c.nomeBanco.left(20);
        p.serie = c.serie.left(5);
        p.titular = c.titular.left(60);
        p.nomeCliente = c.nomeCliente.left(60);
        p.cpfCnpjTitular = c.cpfCnpjTitular.left(25);
        p.telefoneTitular = c.telefoneTitular.left(15);
        p.celularTitular = c.celularTitular.left(15);
        p.cpfCnpjCliente = c.cpfCnpjCliente.left(25);
        p.telefoneCliente = c.telefoneCliente.left(15);
        p.celularCliente = c.celularCliente.left(15);
        p.obs = c.obs.left(200);
        p.dados = c.dados;
        r.push_back(p);
    }
    return r;
}

}  // namespace RecebimentoConta
