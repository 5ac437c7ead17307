/*
 * Declares a bank on the Bradesco family's shared pieces, with a CNAB 400 layout for records and
 * header and a CNAB 240 layout that is used for reading. The constructor passes the shared
 * declaration to the family class. LerRetorno240 then takes over the 240 return: it fills the
 * file's beneficiary, checks it, and walks the segments with the field tables declared at the top.
 */
#include "banking/banks/bancouniprime.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

namespace {

using L = LeituraCampo;
using T = RIDOzTitulo;
using V = ValorLido;
using R = LeituraRetorno;

// Describes reading alone: no record to write is declared for this format. Positions count from 1,
// and stretches without an entry are not read.
LayoutBanco leitura240Uniprime()
{
    LayoutBanco l;
    l.layout = c240;
    l.largura = 240;
    l.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
    l.retornoDetalhe = {
        {38, 11, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
        {58, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {59, 15, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {74, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {106, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {199, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
    };
    // These come from segment U and complete the title begun by its T. One amount, at 78-92, fills
    // both ValorRecebido and ValorPago, so the two are equal after reading.
    l.retornoComplemento = {
        {18, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {33, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {48, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {63, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {78, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
        {108, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrasDespesas = v.valor; }},
        {123, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrosCreditos = v.valor; }},
        {138, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {146, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
    return l;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoUniprime()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzUniprime");
        p.Numero = 99;
        p.Digito = 10;
        p.Nome = QStringLiteral("Uniprime");
        p.TamanhoMaximoNossoNum = 11;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 2;
        RIDOzBancoFamiliaBradesco::DeclararQuadro(*d);
        RIDOzBancoFamiliaBradesco::DeclararInstrucoes(*d);
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("uniprime"));
        d->layouts.append(LayoutEscrito(c400,
                                        {RIDOzBancoFamiliaBradesco::Detalhe400(QStringLiteral("Uniprime 400: detalhe tipo 1")),
                                         RIDOzBancoFamiliaBradesco::Mensagem400(QStringLiteral("Uniprime 400: mensagens tipo 2"))},
                                        {RIDOzBancoFamiliaBradesco::Cabecalho400(QStringLiteral("Uniprime 400: header"))}));
        // LerRetorno240 dereferences the layout found for c240 without a test, so this entry has
        // to stay in the declaration.
        d->layouts.append(leitura240Uniprime());
        return d;
    }();
    return d;
}

}  // namespace

RIDOzUniprime::RIDOzUniprime(RIDOzBanco *owner) : RIDOzBancoFamiliaBradesco(owner, declaracaoUniprime()) {}

void RIDOzUniprime::LerRetorno240(LeituraRetorno &leitura) const
{
    // The result is a reference, so the assignments below write straight into the reading's own
    // beneficiary data.
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const QString header = leitura.Linhas().value(0);
    // Offsets count from 0: the document is at positions 19-32 and the agreement at 33-52.
    ca.CNPJCPF = VIRaUtil::OnlyNumber(header.mid(18, 14));
    ca.Convenio = header.mid(32, 20).trimmed();
    // The header states no agency nor account: a take-over keeps the configured ones.
    ca.Agencia = Cedente().Agencia();
    ca.AgenciaDigito = Cedente().AgenciaDigito;
    ca.Conta = Cedente().Conta();
    ca.ContaDigito = Cedente().ContaDigito;
    ca.CodigoCedente = Cedente().CodigoCedente;
    // When the beneficiary is to be taken from the file, a different document is expected and the
    // test is skipped. Both sides are reduced to digits, so punctuation in the configured one does
    // not matter. The exception comes before any title is read.
    if (!Boleto().LeCedenteRetorno && ca.CNPJCPF != VIRaUtil::OnlyNumber(Cedente().CNPJCPF()))
        throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    const LayoutBanco &l = *Layout(c240);
    // The first function handles a T line and the second its U line, both on the same title. They
    // capture by reference, which holds because they run within this call.
    LerSegmentos240(leitura, l.seletor, [&](RIDOzTitulo &t, const QString &linha) {
        LerCampos(l.retornoDetalhe, linha, t, leitura);
        // The occurrence code is at positions 16-17. It is set before the reasons are read, so the
        // title already has its occurrence when MotivosSegmentoT240 receives it.
        DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
        MotivosSegmentoT240(*this, linha, t);
    }, [&](RIDOzTitulo &t, const QString &linha) { LerCampos(l.retornoComplemento, linha, t, leitura); });
}

void RegistrarUniprime()
{
    RegistrarBanco(cobUniprime, [](RIDOzBanco *b) { return std::make_unique<RIDOzUniprime>(b); });
}
