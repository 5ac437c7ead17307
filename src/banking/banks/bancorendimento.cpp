/*
 * Declares Rendimento (633) with Bradesco's slip rules and Pine's CNAB 400 records, and adapts
 * Pine's return reader to this bank. The remittance takes Pine's detail and header with the
 * differing positions replaced, plus a message record of its own. Because the nosso número leaves
 * as zeros, the document number is what ties a return line to a title. In the return, the
 * overrides supply the beneficiary check, the field table, the nosso número and the motives.
 */
#include "banking/banks/bancorendimento.h"

#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/banks/familiabradesco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// Gives the payer's code for positions 219-220. A payer whose kind was not informed is refused
// before the default, so it cannot go out as "04".
QString pagadorRendimento(C c)
{
    switch (c.titulo->Sacado().Pessoa) {
    case pFisica: return QStringLiteral("01");
    case pJuridica: return QStringLiteral("02");
    case pNenhum: throw RecusaTitulo(c, QStringLiteral("o tipo de inscrição do pagador não foi informado"));
    default: return QStringLiteral("04");
    }
}

// The message lines from the second: the first is the bank's to print, never written in the file.
RegistroCnab mensagemRendimento()
{
    // The fields cover the whole line without gaps: 1-2 type, 3-322 messages, 323-394 blanks,
    // 395-400 sequence.
    RegistroCnab r{QStringLiteral("Rendimento 400: mensagens tipo 2"), 400, true, {
        Fixo(1, 2, QStringLiteral("20")),
        Texto(3, 320, QStringLiteral("mensagens"), [](C c) {
            QString texto;
            // Takes the second to fifth lines at most; later ones are not written. Each is brought
            // to 80 positions so that the next starts in its own column, and four of them fill the
            // 320 of the field.
            for (const QString &l : c.titulo->Mensagem.mid(1, 4)) texto += FormatarCampo(l, 80, FormatoCampo::Brancos);
            return texto; }),
        Brancos(323, 72),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    }, {}};
    // With a single message there is no second line to write, so the record is left out.
    r.escrever = [](C c) { return c.titulo->Mensagem.size() > 1; };
    return r;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoRendimento()
{
    // Built once, on first use, and then shared as const by all objects of the class.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoRendimento");
        p.Numero = 633;
        p.Digito = 2;
        p.Nome = QStringLiteral("RENDIMENTO");
        p.TamanhoMaximoNossoNum = 11;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 2;
        RIDOzBancoFamiliaBradesco::DeclararQuadro(*d);
        // Agency 0001 digit 9 and account 1234567 digit 0 give "0001-9/1234567-0".
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.Conta() + u'-' + c.ContaDigito;
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("rendimento"));
        // The record's name comes from ComCampos, so Detalhe400 is given an empty one. Positions
        // not listed below keep Pine's content, and a change to Pine's detail therefore reaches
        // this bank too.
        const RegistroCnab detalhe = ComCampos(RIDOzBancoPine::Detalhe400(QString()), QStringLiteral("Rendimento 400: detalhe tipo 1"), {
            // The beneficiary's inscription: 4-17 carry its CNPJ, not the payer's.
            Texto(2, 2, QStringLiteral("inscrição do beneficiário"), [](C c) {
                return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
            Numerico(18, 14, QStringLiteral("código do beneficiário"), [](C c) { return c.cedente.CodigoCedente; }, true),
            Brancos(32, 31), Zeros(63, 11), Brancos(74, 16),
            Texto(90, 1, QStringLiteral("código da multa"), [](C c) { return c.titulo->PercentualMulta > Decimal() ? QStringLiteral("2") : QStringLiteral("0"); }),
            Numerico(91, 13, QStringLiteral("multa"), [](C c) {
                // Uses the same test as the code at position 90, so that code 0 goes with an empty
                // amount. Change both together.
                return c.titulo->PercentualMulta > Decimal() ? PercentualX100(RIDOzBancoBradesco::MultaPercentual(*c.titulo) * 100) : QString(); }, true),
            Fixo(104, 2, QStringLiteral("01")),
            Texto(108, 1, QStringLiteral("carteira"), [](C c) {
                // Only these two characteristics have a code; another one stops the title instead
                // of being sent under a wrong carteira.
                switch (c.titulo->CaracTitulo) {
                case tcSimples: return QStringLiteral("1");
                case tcVinculada: return QStringLiteral("2");
                default: throw RecusaTitulo(c, QStringLiteral("a característica %1 do título não tem código no banco RENDIMENTO").arg(NomeMembro(c.titulo->CaracTitulo)));
                } }),
            Texto(111, 9, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
            Brancos(120, 1),
            Texto(148, 2, QStringLiteral("espécie"), [](C c) {
                bool achou = false;
                const QString codigo = c.banco.Declaracao().tabela->Especie(c400, c.titulo->EspecieDoc.trimmed(), &achou);
                // The table's code is used only for a species typed in upper case. One found but
                // typed in lower case falls through to the next test, so "dm" would be written as
                // typed.
                if (achou && c.titulo->EspecieDoc.trimmed() == c.titulo->EspecieDoc.trimmed().toUpper()) return codigo;
                // The size is taken without trimming, so a species the table lacks is refused if a
                // blank makes it three characters long.
                if (c.titulo->EspecieDoc.size() != 2)
                    throw RecusaTitulo(c, QStringLiteral("a espécie \"%1\" não tem as 2 posições do campo").arg(c.titulo->EspecieDoc));
                return c.titulo->EspecieDoc; }),
            Fixo(150, 1, QStringLiteral("N")),
            Fixo(157, 4, QStringLiteral("0000")),
            Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
                const TDateTime d = c.titulo->DataDesconto;
                // A discount date before the year 2000 counts as no discount and is written as
                // zeros. 5 March 2024 becomes "050324".
                return d < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : d.toString(QStringLiteral("ddMMyy")); }),
            Texto(219, 2, QStringLiteral("inscrição do pagador"), pagadorRendimento),
            Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
            // The CEP's digits: "01310-100" kept as typed would lose its last digit to the hyphen.
            Numerico(327, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
            Texto(352, 30, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
            Brancos(382, 10),
            Numerico(392, 2, QStringLiteral("dias de protesto"), [](C c) {
                const RIDOzTitulo &t = *c.titulo;
                // A protest date on or before the due date means no protest, and the field gets no
                // value. Due on the 10th with protest on the 15th gives 5; a distance of 100 days
                // is refused, since two positions end at 99.
                if (!(t.DataProtesto() > t.Vencimento())) return QString();
                const int dias = DiasEntre(t.Vencimento(), t.DataProtesto());
                if (dias > 99) throw RecusaTitulo(c, QStringLiteral("o prazo de protesto de %1 dias não cabe nas 2 posições do campo").arg(dias));
                return QString::number(dias); }, true),
            Numerico(394, 7, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
        });
        d->layouts.append(LayoutEscrito(c400, {detalhe, mensagemRendimento()},
            {ComCampos(RIDOzBancoPine::Cabecalho400(QString(), QStringLiteral("633"), QStringLiteral("RENDIMENTO")), QStringLiteral("Rendimento 400: header"), {
                Numerico(27, 14, QStringLiteral("código do beneficiário"), [](C c) { return c.cedente.CodigoCedente; }, true), Brancos(41, 6)})},
            {RIDOzBancoPine::Trailer400(QStringLiteral("Rendimento 400: trailer"))}));
        // The remittance writes zeros for the number: the title is the shop's by its document.
        d->layouts.back().nossoNumeroRetorno.peloDocumento = true;
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoRendimento::RIDOzBancoRendimento(RIDOzBanco *owner) : RIDOzBancoPine(owner, declaracaoRendimento()) {}

// Looks the motive up in the bank's own table by occurrence type and number; LerMotivos calls it
// for each motive it accepts.
QString RIDOzBancoRendimento::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return DescricaoMotivo(Tabela(), tipo, codigo, 3);
}

void RIDOzBancoRendimento::ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &) const
{
    const RIDOzBoleto &b = Boleto();
    // The inscription is compared only when the file brings one, and this call does not depend on
    // LeCedenteRetorno.
    if (!ca.CNPJCPF.isEmpty()) ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);
    // An exact text comparison, so the configured code is first filled to 14 positions: "12345" is
    // compared as "00000000012345". With LeCedenteRetorno on, the file's code is not compared.
    if (!b.LeCedenteRetorno && ca.CodigoCedente != FormatarCampo(b.Cedente().CodigoCedente, 14, FormatoCampo::Zeros))
        throw Exception(QStringLiteral("Código da Empresa do arquivo inválido."));
}

const QList<CampoRetorno> &RIDOzBancoRendimento::CamposRetorno() const
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Each entry gives the first position (counted from 1), the width, the way of reading and
    // where the value goes. Amounts are in cents: "0000000012345" is 123.45. The document number
    // is read trimmed, because padding blanks would spoil the match with the title. The list is
    // static since the method returns a reference to it.
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {108, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Aparado, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {153, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {215, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {280, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrosCreditos = v.valor; }},
        {296, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
    return campos;
}

void RIDOzBancoRendimento::LerNossoNumero(const QString &linha, RIDOzTitulo &t, LeituraRetorno &) const
{
    // Index 62 is position 63, so the nine characters come from 63-71; the profile's 11 is passed
    // as the width.
    t.setNossoNumeroComLargura(linha.mid(62, 9), Perfil().TamanhoMaximoNossoNum);
}

void RIDOzBancoRendimento::LerMotivos(const QString &linha, int, RIDOzTitulo &t) const
{
    // The eight positions 378-385 are read as one number, whatever the occurrence, whereas Pine
    // reads five codes for certain occurrences only.
    const int motivo = LeituraRetorno::Inteiro(QStringView(linha).mid(377, 8));
    // Zeros mean no motive. Returning before both appends keeps the code and description lists in
    // step.
    if (motivo <= 0) return;
    // The code is kept as it stands in the line, zeros included, while the description is looked
    // up by number: "00000012" is stored and 12 is described. The title's occurrence type must
    // already be set.
    t.MotivoRejeicaoComando.append(linha.mid(377, 8));
    t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
}

void RegistrarBancoRendimento()
{
    // Ties the bank's type to a factory that makes a new object for the owner it is given.
    RegistrarBanco(cobBancoRendimento, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoRendimento>(b); });
}
