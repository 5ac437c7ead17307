/*
 * Declares Banco Sofisa's collection through bank 33 on top of Pine's class: the digit rule, the
 * slip fields and the 400 remittance. The header and detail builders are static, so the Itaú
 * variant reuses them and overlays its own fields. On the return side, the overrides check who the
 * file belongs to, map positions to title members, and read the nosso número and the rejection
 * reasons. The 240 layout is refused both for writing and for reading.
 */
#include "banking/banks/bancosofisasantander.h"

#include "banking/banks/bancosantander.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

const QString kSem240Sofisa = QStringLiteral("Não permitido para o layout deste banco.");

// Dates before 2000, an unset one among them, become six zeros; 5 March 2024 becomes "050324".
QString ddmmaaSofisa(TDateTime d) { return d >= TDateTime::encodeDate(2000, 1, 1) ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }

// Whole days from the due date to a later date (none: "00"); a count the field cannot hold is refused.
QString diasDepoisSofisa(C c, TDateTime ate, const QString &campo)
{
    const RIDOzTitulo &t = *c.titulo;
    // An unset date, or one on or before the due date, counts as no term. Due on the 10th with a
    // fine from the 15th gives "5".
    if (!(ate > TDateTime()) || !(ate > t.Vencimento())) return QString();
    const int dias = DiasEntre(t.Vencimento(), ate);
    if (dias > 99) throw RecusaTitulo(c, QStringLiteral("%1 de %2 dias não cabe nas 2 posições do campo").arg(campo).arg(dias));
    return QString::number(dias);
}

std::shared_ptr<const DeclaracaoBanco> declaracaoSofisaSantander()
{
    // Built on the first call and shared afterwards by each instance of the bank, so it must not
    // depend on one owner's data.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoSofisaSantander");
        p.Numero = 33;
        p.Digito = 7;
        p.Nome = QStringLiteral("Banco Sofisa");
        p.NumeroCorrespondente = 637;
        // Returns may carry the number of either bank, the one that collects or the correspondent.
        p.NumerosRetorno = {33, 637};
        p.TamanhoMaximoNossoNum = 12;
        p.TamanhoCarteira = 4;
        p.TamanhoConta = 10;
        RegraDigito r;
        // Remainders 0 and 1 both give the digit "0".
        r.porResto = {{0, QStringLiteral("0")}, {1, QStringLiteral("0")}};
        d->digitoNossoNumero = r;
        // The digit is computed over the nosso número alone; carteira and agency do not enter. The
        // free field, the slip and the detail record all ask for this same digit, so a change here
        // alters them together.
        d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->NossoNumero(); };
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return RIDOzBancoSantander::CampoLivre(b.Cedente(), t->NossoNumero() + b.CalcularDigitoVerificador(*t));
        };
        // The box: the title's carteira is left as it is.
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // Pads to twelve before adding the digit: "123" prints as "000000000123", a space and
            // the digit.
            return t->NossoNumero().rightJustified(12, u'0') + u' ' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            // Without an agency digit only the beneficiary code is printed. With agency 1234,
            // digit 5 and code 987 the box reads "1234-5/987".
            return c.AgenciaDigito.isEmpty() ? c.CodigoCedente : c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.CodigoCedente;
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("sofisasantander"));

        // The only layout this declaration adds: for a title, the detail comes first and the
        // message record second.
        d->layouts.append(LayoutEscrito(c400, {
            RIDOzBancoSofisaSantander::Detalhe400Sofisa(QStringLiteral("Sofisa Santander 400: detalhe tipo 1")),
            RIDOzBancoPine::Mensagem400(QStringLiteral("Sofisa Santander 400: mensagens tipo 2"), 5, [](const RIDOzTitulo &t) { return t.Mensagem; }),
        }, {RIDOzBancoSofisaSantander::Cabecalho400Sofisa(QStringLiteral("Sofisa Santander 400: header"))},
           {RIDOzBancoPine::Trailer400(QStringLiteral("Sofisa Santander 400: trailer"))}));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoSofisaSantander::RIDOzBancoSofisaSantander(RIDOzBanco *owner) : RIDOzBancoPine(owner, declaracaoSofisaSantander()) {}

RegistroCnab RIDOzBancoSofisaSantander::Cabecalho400Sofisa(const QString &nome)
{
    // Takes Pine's header with Sofisa's number and name and puts the transmission code at 27-46.
    // The Itaú variant uses the same header, so a change here reaches both banks.
    return ComCampos(RIDOzBancoPine::Cabecalho400(QString(), QStringLiteral("637"), QStringLiteral("BANCO SOFISA SA")), nome, {
        Texto(27, 20, QStringLiteral("código de transmissão"), [](C c) { return c.cedente.CodigoTransmissao; })});
}

RegistroCnab RIDOzBancoSofisaSantander::Detalhe400Sofisa(const QString &nome)
{
    // Overlays Sofisa's fields on Pine's detail. The Itaú variant passes an empty name and
    // overlays its own fields on the result, so a position moved here can move there too.
    return ComCampos(RIDOzBancoPine::Detalhe400(QString()), nome, {
        Texto(18, 20, QStringLiteral("código de transmissão"), [](C c) { return c.cedente.CodigoTransmissao.trimmed(); }),
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Zeros(63, 11),
        Numerico(74, 12, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, true),
        Texto(86, 1, QStringLiteral("dígito do nosso número"), [](C c) { return c.banco.CalcularDigitoVerificador(*c.titulo); }),
        Brancos(87, 3),
        Texto(90, 1, QStringLiteral("código da multa"), [](C c) { return c.titulo->PercentualMulta > Decimal() ? QStringLiteral("2") : QStringLiteral("0"); }),
        Numerico(91, 13, QStringLiteral("multa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // A fixed fine is sent in cents, so 12.50 becomes 1250. A percentage is sent with four
            // decimal places, so 2% becomes 20000.
            return (t.PercentualMulta * (t.MultaValorFixo ? 100 : 10000)).roundABNT(0).toString(0); }, true),
        Numerico(104, 2, QStringLiteral("dias da multa"), [](C c) { return diasDepoisSofisa(c, c.titulo->DataMulta, QStringLiteral("o prazo da multa")); }, true),
        Brancos(106, 2),
        Numerico(108, 1, QStringLiteral("carteira"), [](C c) { return RIDOzBancoSofisaSantander::CodigoCarteira(*c.titulo); }, true),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Numerico(140, 3, QStringLiteral("banco"), [](C c) { return QString::number(c.banco.Numero()); }, true),
        Numerico(143, 5, QStringLiteral("agência"), [](C c) {
            // The agency, with its digit, goes out only when the carteira code is "5", which comes
            // from carteira 102 or from a carteira already given as 5.
            return RIDOzBancoSofisaSantander::CodigoCarteira(*c.titulo) == QLatin1String("5") ? OnlyNumber(c.cedente.Agencia() + c.cedente.AgenciaDigito) : QString(); }, true),
        Texto(148, 2, QStringLiteral("espécie"), [](C c) {
            const QString especie = c.titulo->EspecieDoc.trimmed();
            bool achou = false;
            // The table is asked first, and achou tells a found code from a missing one. A species
            // outside the table passes unchanged if it has exactly two characters; otherwise the
            // title is refused rather than cut to fit.
            const QString codigo = c.banco.Declaracao().tabela->Especie(c400, especie, &achou);
            if (achou) return codigo;
            if (especie.size() != 2) throw RecusaTitulo(c, QStringLiteral("a espécie \"%1\" não tem as 2 posições do campo").arg(especie));
            return especie; }),
        Fixo(150, 1, QStringLiteral("N")),
        Numerico(157, 2, QStringLiteral("instrução 1"), [](C c) { return RIDOzBancoSofisaSantander::Instrucoes(*c.titulo).value(0); }, true),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](C c) { return RIDOzBancoSofisaSantander::Instrucoes(*c.titulo).value(1); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) { return ddmmaaSofisa(c.titulo->DataDesconto); }),
        Texto(219, 2, QStringLiteral("inscrição do pagador"), [](C c) {
            // A payer without a registration type stops the title; types other than person and
            // company are sent as "99".
            switch (c.titulo->Sacado().Pessoa) {
            case pFisica: return QStringLiteral("01");
            case pJuridica: return QStringLiteral("02");
            case pNenhum: throw RecusaTitulo(c, QStringLiteral("o tipo de inscrição do pagador não foi informado"));
            default: return QStringLiteral("99");
            } }),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado().Logradouro + u' ' + c.titulo->Sacado().Numero; }),
        Texto(352, 30, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Brancos(382, 10),
        Numerico(392, 2, QStringLiteral("dias de protesto"), [](C c) { return diasDepoisSofisa(c, c.titulo->DataProtesto(), QStringLiteral("o prazo de protesto")); }, true),
    });
}

// Turns the carteira into the code the record carries: 101, 102 and 201 become "4", "5" and "6",
// and another number is returned as it is, without leading zeros, so "01" gives "1". Empty or
// non-numeric text gives "0". The agency field compares against this result, so the two must
// change together.
QString RIDOzBancoSofisaSantander::CodigoCarteira(const RIDOzTitulo &t)
{
    bool ok = false;
    const int n = t.Carteira().trimmed().toInt(&ok);
    if (!ok) return QStringLiteral("0");
    switch (n) {
    case 101: return QStringLiteral("4");
    case 102: return QStringLiteral("5");
    case 201: return QStringLiteral("6");
    default: return QString::number(n);
    }
}

QStringList RIDOzBancoSofisaSantander::Instrucoes(const RIDOzTitulo &t)
{
    QString i1 = t.Instrucao1.trimmed(), i2 = t.Instrucao2.trimmed();
    // A protest date after the due date needs instruction 06, added only if neither slot has it.
    // It takes the first slot when that is empty and otherwise the second, replacing what was
    // there: "02" and "" become "02" and "06".
    if (t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento() && i1 != QLatin1String("06") && i2 != QLatin1String("06"))
        (i1.isEmpty() ? i1 : i2) = QStringLiteral("06");
    // Two entries are returned even when both are empty, one for each instruction field of the
    // detail.
    return {i1, i2};
}

QString RIDOzBancoSofisaSantander::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    // The reason is looked up as text, so a code with letters or a leading zero reaches the table
    // unconverted; only the spaces around it are dropped.
    return Tabela().Motivo(tipo, codigo.trimmed());
}

QString RIDOzBancoSofisaSantander::GerarRegistroHeader240(int, ExecucaoRemessa &) const { throw Exception(kSem240Sofisa); }

// An empty text means the layout is accepted, so 400 goes through.
QString RIDOzBancoSofisaSantander::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const { return layout == c240 ? kSem240Sofisa : QString(); }

void RIDOzBancoSofisaSantander::LerRetorno240(LeituraRetorno &) const
{
    throw Exception(QStringLiteral("Leitura de retorno padrão CNAB 240 não implementada para Sofisa AutBank!"));
}

// Fills the reading's beneficiary from the first title line and compares it with the configured
// one. The data goes into leitura.Cedente, not into the unnamed first parameter.
void RIDOzBancoSofisaSantander::ConferirCedenteArquivo(const CedenteArquivo &, LeituraRetorno &leitura) const
{
    // The file's beneficiary: name, CNPJ/CPF and the agency of the first title line, compared unless
    // the component takes the file's.
    CedenteArquivo &ca = leitura.Cedente;
    const LinhasRetorno &linhas = leitura.Linhas();
    QString primeiro;
    // Leaves out the header and the last line. With no title line the text stays empty, and so do
    // the agency and the document, which skips both comparisons below.
    for (qsizetype i = 1; i + 1 < linhas.size() && primeiro.isEmpty(); ++i)
        if (linhas[i].startsWith(u'1')) primeiro = linhas[i];
    // The code is not taken from the file here, so an earlier value must not remain.
    ca.CodigoCedente.clear();
    ca.Agencia = primeiro.mid(168, 4).trimmed();
    ca.AgenciaDigito = primeiro.mid(172, 1).trimmed();
    // Only type 1 counts as a person; another value, or a missing line, counts as a company.
    ca.TipoInscricao = LeituraRetorno::Inteiro(QStringView(primeiro).mid(1, 2)) == 1 ? pFisica : pJuridica;
    // The document field has 14 positions, 4 to 17. A CPF sits at its right end, so the first
    // three are skipped and 11 are taken.
    ca.CNPJCPF = primeiro.isEmpty() ? QString() : ca.TipoInscricao == pFisica ? primeiro.mid(6, 11) : primeiro.mid(3, 14);
    // The file's own date serves as the credit date.
    leitura.DataCreditoLanc = leitura.DataArquivo;
    const RIDOzBoleto &b = Boleto();
    if (!ca.CNPJCPF.trimmed().isEmpty()) ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);
    // Agencies are compared as numbers, so "0123" in the file matches a configured "123".
    if (!b.LeCedenteRetorno && !ca.Agencia.isEmpty() && OnlyNumber(ca.Agencia).toLongLong() != OnlyNumber(b.Cedente().Agencia()).toLongLong())
        throw Exception(QStringLiteral("Agência %1 do arquivo não corresponde aos dados do Cedente!").arg(ca.Agencia));
}

const QList<CampoRetorno> &RIDOzBancoSofisaSantander::CamposRetorno() const
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Positions here count from 1, unlike the mid() calls in this class, which count from 0. Each
    // entry names where a value lies, how it is converted and which title member receives it. The
    // lambdas capture nothing, so one static list serves all titles.
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Aparado, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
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
    };
    return campos;
}

void RIDOzBancoSofisaSantander::LerNossoNumero(const QString &linha, RIDOzTitulo &t, LeituraRetorno &) const
{
    // Reads positions 63 to 73, right after the seu número that ends at 62, and passes the
    // declared maximum of 12 as the width.
    t.setNossoNumeroComLargura(linha.mid(62, 11), Perfil().TamanhoMaximoNossoNum);
}

QString RIDOzBancoSofisaSantander::EspecieRetorno(int codigo, const QString &atual) const
{
    // Translates the numeric species of the return to its abbreviation; a code outside the list
    // keeps the species the title already has.
    switch (codigo) {
    case 1: return QStringLiteral("DM");
    case 2: return QStringLiteral("NP");
    case 3: return QStringLiteral("CH");
    case 4: return QStringLiteral("LC");
    case 5: return QStringLiteral("RC");
    case 8: return QStringLiteral("AS");
    case 12: return QStringLiteral("DS");
    case 31: return QStringLiteral("CC");
    case 99: return QStringLiteral("OU");
    default: return atual;
    }
}

void RIDOzBancoSofisaSantander::LerMotivos(const QString &linha, int ocorrencia, RIDOzTitulo &t) const
{
    // Without a valid occurrence number there is nothing the reasons could refer to.
    if (ocorrencia <= 0) return;
    // Four codes of two characters, at positions 378 to 385 counted from 1.
    for (int p = 377; p < 385; p += 2) {
        const QString motivo = linha.mid(p, 2);
        // The first "00" or blank pair ends the list: "03120005" yields 03 and 12, and the 05 is
        // not read.
        if (motivo == QLatin1String("00") || motivo.trimmed().isEmpty()) break;
        t.MotivoRejeicaoComando.append(motivo);
        // Needs OcorrenciaOriginal set beforehand, since the text depends on the occurrence type.
        // Code and description are appended together, so both lists keep matching indexes.
        t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
    }
}

void RegistrarBancoSofisaSantander()
{
    // Registers a factory rather than an object: a new instance is made for the owner passed to
    // it.
    RegistrarBanco(cobBancoSofisaSantander, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoSofisaSantander>(b); });
}
