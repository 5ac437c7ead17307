/*
 * Writes the Bic remittance in CNAB 400 and builds the eleven digits that the slip's free field
 * takes for it under bank 237. A single shared declaration holds the profile, the code table and
 * the layout, and the constructor hands it to the base class. The layout is a header, two detail
 * records per title and a trailer, described as lists of fields whose small functions read the
 * beneficiary, the title and the run from the record's context. The same rules for protest, fine
 * and nosso número feed several fields, so a change to one of them moves all its fields together.
 */
#include "banking/banks/bancobic.h"

#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/banks/familiabradesco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "banking/core/calcdigito.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// Day, month and two-digit year: 5 March 2024 gives "050324". The capital MM matters, since in
// Qt's formats mm means minutes.
QString ddmmaaBic(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }

// A beneficiary of any other type stops the remittance with an error, unlike the payer's type
// further down, which falls back to "99".
QString inscricaoBic(C c)
{
    switch (c.cedente.TipoInscricao()) {
    case pFisica: return QStringLiteral("01");
    case pJuridica: return QStringLiteral("02");
    default: throw RecusaTitulo(c, QStringLiteral("O tipo de inscrição do beneficiário não tem código no CNAB 400 do banco %1").arg(c.banco.NomeNasMensagens()));
    }
}

// An unset date or one on or before the due date counts as no protest. The instructions and the
// days of protest both ask this function, so "0700" and the day count appear together or not at
// all.
bool protestaBic(const RIDOzTitulo &t) { return t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento(); }

// The nosso número and its file digit ("0" for an empty one the bank issues).
QString nossoNumeroArquivoBic(C c)
{
    // Needs a context with a title, so it belongs in detail records and not in the header or
    // trailer.
    const RIDOzTitulo &t = *c.titulo;
    // Both conditions are needed: with tbCliEmite an empty number still goes through the digit
    // calculation, which then runs over the modality alone.
    const bool vazio = c.cedente.ResponEmissao != tbCliEmite && t.NossoNumero().isEmpty();
    // Six digits and the check digit fill the field's seven positions. The cast is unchecked and
    // holds because this layout is declared only for RIDOzBancoBic.
    return t.NossoNumero() + (vazio ? QStringLiteral("0") : static_cast<const RIDOzBancoBic &>(c.banco).CalcularDigitoVerificadorArquivo(t));
}

// The bank gives each beneficiary its transmission code: a file with zeros in its place is refused
// by the bank, so none is written.
QString transmissaoBic(C c)
{
    // A code made only of spaces counts as missing. The header and both details call this.
    const QString codigo = c.cedente.CodigoTransmissao.trimmed();
    if (codigo.isEmpty())
        throw ERegistroCnab(QStringLiteral("Bic: informe o código de transmissão da conta (fornecido pelo banco) para gerar "
                                           "a remessa."));
    return codigo;
}

// The beneficiary and the nosso número both details begin with (positions 2 to 107).
QList<CampoRegistro> inicioDetalheBic()
{
    // Each field starts where the one before ends (2+2=4, 4+15=19, up to 71+37=108). Position 1 is
    // left to each record's type, and both details carry on at 108, so a changed width must be
    // made up within this list.
    return {
        Texto(2, 2, QStringLiteral("tipo de inscrição"), inscricaoBic),
        Numerico(4, 15, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        CampoRegistro{19, 10, FormatoCampo::Brancos, QStringLiteral("código de transmissão"), transmissaoBic, {}, true},
        Brancos(29, 34), Fixo(63, 1, QStringLiteral("0")),
        CampoRegistro{64, 7, FormatoCampo::Brancos, QStringLiteral("nosso número"), nossoNumeroArquivoBic, {}, true},
        Brancos(71, 37),
    };
}

// The number comes from the run, so both details and the trailer share one count across all
// titles. The header does not use it and writes "000001" itself.
CampoRegistro sequenciaBic() { return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true); }

RegistroCnab cabecalhoBic()
{
    RegistroCnab r{QStringLiteral("Bic 400: header"), 400, true, {}, {}};
    // Assigned whole, because the record starts with no fields and position 1 is part of the first
    // constant. The details append with += instead, since theirs already holds the record type.
    r.campos = {
        Fixo(1, 11, QStringLiteral("01REMESSA02")), Fixo(12, 15, QStringLiteral("COBRANCA")),
        Numerico(27, 10, QStringLiteral("código de transmissão"), transmissaoBic, true),
        Brancos(37, 7),
        Numerico(44, 3, QStringLiteral("modalidade"), [](C c) { return c.cedente.Modalidade; }, true),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("320")), Fixo(80, 15, QStringLiteral("BICBANCO")),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaBic(c.execucao.Agora()); }),
        Fixo(101, 5, QStringLiteral("01600")), Fixo(106, 3, QStringLiteral("BPI")),
        Numerico(109, 7, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.execucao.NumeroRemessa); }, true),
        Brancos(116, 279), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

// Instructions (157-160): "0700" with a protest, else the two instructions ("9999" for command 31).
QString instrucoesBic(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    // Protest is tested first, so a title with command 31 and a valid protest date still gets
    // "0700".
    if (protestaBic(t)) return QStringLiteral("0700");
    if (c.banco.TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) == QLatin1String("31")) return QStringLiteral("9999");
    // Padding fills but never cuts: "5" and an empty second instruction give "0500", while an
    // instruction of three characters would exceed the four positions.
    return t.Instrucao1.trimmed().rightJustified(2, u'0') + t.Instrucao2.trimmed().rightJustified(2, u'0');
}

RegistroCnab detalheBic()
{
    RegistroCnab r{QStringLiteral("Bic 400: detalhe"), 400, true, {Fixo(1, 1, QStringLiteral("1"))}, {}};
    r.campos += inicioDetalheBic();
    r.campos += QList<CampoRegistro>{
        // the one character of the carteira: "4" for carteira 09; any other does not fit and is refused
        CampoRegistro{108, 1, FormatoCampo::Brancos, QStringLiteral("carteira"), [](C c) {
            // Padding makes "9" and "09" the same carteira. It also turns a carteira given as "4"
            // into "04", which is two characters and so does not pass for the code "4".
            const QString k = c.titulo->Carteira().trimmed().rightJustified(2, u'0');
            return k == QLatin1String("09") ? QStringLiteral("4") : k; }, {}, true},
        Texto(109, 2, QStringLiteral("comando"), [](C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
        Texto(111, 10, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaBic(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 3, QStringLiteral("320")), Fixo(143, 5, QStringLiteral("00900")),
        CampoRegistro{148, 2, FormatoCampo::Brancos, QStringLiteral("espécie"), [](C c) {
            return RIDOzBancoFamiliaBradesco::EspecieDoBanco(c.banco, c.titulo->EspecieDoc.trimmed()); }, {}, true},
        Fixo(150, 1, QStringLiteral("N")),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaBic(c.titulo->DataDocumento); }),
        CampoRegistro{157, 4, FormatoCampo::Zeros, QStringLiteral("instruções"), instrucoesBic, {}, true},
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            // A date before 1 January 2000 stands for no discount and becomes six zeros. The
            // discount amount is a field of its own and does not depend on this test.
            const TDateTime d = c.titulo->DataDesconto;
            return d < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : ddmmaaBic(d); }),
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(193, 13, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(206, 13, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](C c) {
            // A payer who is neither pFisica nor pJuridica is accepted and written as "99".
            const RIDOzPessoa p = c.titulo->Sacado().Pessoa;
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }),
        Numerico(221, 15, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(236, 40, QStringLiteral("nome do pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(276, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado().Logradouro + c.titulo->Sacado().Numero; }),
        Texto(316, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        // the CEP's eight digits (a hyphen would push its last digit out)
        Texto(328, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }),
        Texto(336, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(351, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(353, 1, QStringLiteral("código da multa"), [](C c) {
            // The code and the rate below come from the same MultaPercentual, so "2" goes with a
            // rate above zero. The date of the fine, the day after the due date, is written in
            // either case.
            return RIDOzBancoBradesco::MultaPercentual(*c.titulo) > Decimal() ? QStringLiteral("2") : QStringLiteral("3"); }),
        Texto(354, 6, QStringLiteral("data da multa"), [](C c) { return ddmmaaBic(c.titulo->Vencimento().addDays(1)); }),
        // a fine held as an amount is written as its rate
        Numerico(360, 13, QStringLiteral("multa"), [](C c) { return PercentualX100(RIDOzBancoBradesco::MultaPercentual(*c.titulo)); }, true),
        Brancos(373, 19),
        // the protest days zero-filled, two blanks without a protest
        CampoRegistro{392, 2, FormatoCampo::Brancos, QStringLiteral("dias de protesto"), [](C c) {
            // The condition after this function lets it count only when protestaBic holds, which
            // keeps negative counts out. Due on the 10th with protest on the 15th gives "05"; a
            // hundred days or more would not fit the two positions.
            const RIDOzTitulo &t = *c.titulo;
            return QString::number(DiasEntre(t.Vencimento(), t.DataProtesto())).rightJustified(2, u'0'); }, [](C c) { return protestaBic(*c.titulo); }, true},
        Fixo(394, 1, QStringLiteral("9")), sequenciaBic(),
    };
    return r;
}

// The second record of each title, repeating the beneficiary and nosso número and adding the
// payer's name in full width and the guarantor.
RegistroCnab complementoBic()
{
    RegistroCnab r{QStringLiteral("Bic 400: detalhe 2"), 400, true, {Fixo(1, 1, QStringLiteral("2"))}, {}};
    r.campos += inicioDetalheBic();
    r.campos += QList<CampoRegistro>{
        Texto(108, 40, QStringLiteral("nome do pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(148, 2, QStringLiteral("tipo do avalista"), [](C c) {
            // The guarantor's type is judged by the length of the document: 14 digits once
            // punctuation is dropped give "02", any other length "01", and no document leaves the
            // field without a value.
            const QString a = c.titulo->Sacado().SacadoAvalista.CNPJCPF.trimmed();
            return a.isEmpty() ? QString() : OnlyNumber(a).size() == 14 ? QStringLiteral("02") : QStringLiteral("01"); }),
        Numerico(150, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Brancos(165, 230), sequenciaBic(),
    };
    return r;
}


std::shared_ptr<const DeclaracaoBanco> declaracaoBic()
{
    // Built on the first call and shared by every RIDOzBancoBic afterwards. The field functions
    // must therefore take beneficiary and title from their context and keep nothing of one bank
    // object.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoBic");
        p.Numero = 237;
        p.Digito = 2;
        p.Nome = QStringLiteral("Bradesco");
        // The error texts use this name, so the user reads "Bic" although the profile's bank is
        // Bradesco.
        p.NomeMensagens = QStringLiteral("Bic");
        p.TamanhoMaximoCodigoCedente = 3;  // Bradesco's eleven positions leave it three
        // The profile's own number is 237, while the remittance writes 320 in its header and
        // details; both are listed for returns.
        p.NumerosRetorno = {237, 320};
        // Tied to the six digits OnzeBradesco accepts and to the file's field of six plus the
        // digit; the three must change together.
        p.TamanhoMaximoNossoNum = 6;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 2;
        // Bradesco's eleven positions: modality 2, beneficiary code 3, nosso número 6.
        RIDOzBancoFamiliaBradesco::DeclararQuadroOnze(*d, {[](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return RIDOzBancoBic::OnzeBradesco(b, *t);
        }, {}, {}, true});
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("bic"));
        // The order in the first list is the order of the two records for each title.
        d->layouts.append(LayoutEscrito(c400, {detalheBic(), complementoBic()}, {cabecalhoBic()}, {RIDOzBancoBic::Rodape400(QStringLiteral("Bic 400: trailer"))}));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoBic::RIDOzBancoBic(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoBic()) {}

// Modality "123", code "0045" and nosso número "789" give "23", "045" and "000789", that is
// "23045000789". The result has eleven digits as long as the number passes the width check.
QString RIDOzBancoBic::OnzeBradesco(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    const RIDOzCedente &c = b.Cedente();
    const auto recusar = [&](const QString &campo, const QString &valor, int largura) {
        throw Exception(QStringLiteral("%1: %2 \"%3\" não cabe nas %4 posições do campo livre do boleto do banco %5")
                            .arg(IdentificarTitulo(&t, b.Boleto().ListadeBoletos().IndexOf(&t)), campo, valor)
                            .arg(largura)
                            .arg(b.NomeNasMensagens()));
    };
    // Leading zeros go before the width is checked, so "00012345" counts as five digits and fits.
    // The last character is kept, so "000" becomes "0", and an empty text stays empty.
    const auto digitos = [](const QString &s) {
        QString d = OnlyNumber(s);
        while (d.size() > 1 && d.startsWith(u'0')) d.remove(0, 1);
        return d;
    };
    // the code's width is the beneficiary's check (ConferirContaBeneficiario)
    const QString codigo = digitos(c.CodigoCedente).right(3), numero = digitos(t.NossoNumero());
    if (numero.size() > 6) recusar(QStringLiteral("o nosso número"), t.NossoNumero(), 6);
    // Padding to three comes before the cut, so a short modality keeps its value: "5" becomes
    // "005" and then "05". Of three digits the first is dropped.
    const QString modalidade = OnlyNumber(c.Modalidade).rightJustified(3, u'0').mid(1, 2);
    return modalidade + codigo.rightJustified(3, u'0') + numero.rightJustified(6, u'0');
}

// The digit for the file, with weights from 2 to 9 and fixed results for remainders 0, 1 and 10.
QString RIDOzBancoBic::CalcularDigitoVerificadorArquivo(const RIDOzTitulo &t) const
{
    RegraDigito r;
    r.inicial = 2;
    r.final = 9;
    r.porResto = {{0, QStringLiteral("1")}, {1, QStringLiteral("0")}, {10, QStringLiteral("1")}};
    // Both texts go in as they are held. Zeros in front of the nosso número shift the modality's
    // digits to other weights and can change the result, so the number must already be in the form
    // the file carries.
    return r.digito(QString(Cedente().Modalidade + t.NossoNumero()));
}

// The trailer holds no totals: its type, 393 blanks and the sequence number from 395, drawn from
// the same count as the details.
RegistroCnab RIDOzBancoBic::Rodape400(const QString &nome)
{
    RegistroCnab r{nome, 400, true, {Fixo(1, 1, QStringLiteral("9")), Brancos(2, 393), sequenciaBic()}, {}};
    return r;
}

// The table is searched with the number unpadded ("7"), while the fallback pads it: an unlisted 7
// reads "07 - Outros Motivos". The table is a parameter, so the rule is not bound to this bank's
// own.
QString RIDOzBancoBic::MotivoOuOutros(const TabelaCodigos &tabela, RIDOzTipoOcorrencia tipo, int codigo)
{
    const QString texto = tabela.Motivo(tipo, QString::number(codigo));
    return texto.isEmpty() ? QString::number(codigo).rightJustified(2, u'0').left(2) + QStringLiteral(" - Outros Motivos") : texto;
}

QString RIDOzBancoBic::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return MotivoOuOutros(Tabela(), tipo, codigo);
}

// Must run before a bank of type cobBicBanco is requested through the registry; each request then
// builds a new object for the given owner.
void RegistrarBancoBic()
{
    RegistrarBanco(cobBicBanco, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoBic>(b); });
}
