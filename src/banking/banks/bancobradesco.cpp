/*
 * Describes Bradesco's remittance records as lists of positions, each paired with a constant or
 * with a function that fetches its value from the title, the beneficiary or the bank when the
 * record is assembled. The records, the profile, the digit rule and the free field are gathered
 * into one constant declaration, built on first use and handed to the base class. For CNAB 400,
 * GerarRegistroTransacao400 assembles a title's records from that declaration and appends them to
 * the run's lines, so the order of the records in the layout matters. Field functions ask the bank
 * object for its codes, which lets a bank that reuses these records answer with its own. The
 * public static methods give out the same pieces to such banks.
 */
#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"

#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// Blanks around the number are ignored, and text that is not wholly a number gives 0 instead of an
// error: " 09 " gives 9, "1A" and empty text give 0.
int inteiroOuZeroBradesco(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The trip through an integer drops leading zeros, so a code stored with more zeros than its field
// is wide still fits: "0001234" becomes "1234" for the five positions of the agency. Empty text
// becomes "0".
QString numeroDeBradesco(const QString &texto) { return QString::number(OnlyNumber(texto).toLongLong()); }
QString ddmmaaBradesco(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
QString ddmmaaaaBradesco(TDateTime d) { return d.toString(QStringLiteral("ddMMyyyy")); }
// A zero or negative amount gives empty text, not "0", and leaves the filling of the positions to
// the field. The CNAB 240 segments use it for amounts that may be absent.
QString centavosSeBradesco(Currency v) { return v > Currency() ? TextoCentavos(v) : QString(); }
// Both spaces are always written, so an address without a complement ends in a blank.
QString enderecoSacadoBradesco(const RIDOzSacado &s) { return s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento; }
QString ocorrenciaBradesco(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }

// Goes through the bank's virtual method, so a bank that overrides ValidaNossoNumeroResponsavel
// changes these positions without redeclaring the record. Number and digit are worked out together
// and one of them is returned; the records call this once for each.
QString nossoNumeroResponsavelBradesco(C c, bool digito)
{
    QString nn, dv;
    c.banco.ValidaNossoNumeroResponsavel(nn, dv, *c.titulo);
    return digito ? dv : nn;
}

// The identification of the beneficiary in the CNAB 400 records: carteira, agency, account, digit.
QList<CampoRegistro> empresa400Bradesco(int inicio)
{
    // The block takes 16 positions from inicio: with 22 the carteira is at 22-24, the agency at
    // 25-29, the account at 30-36 and its digit at 37; with 367 it ends at 382. The field that
    // follows in each record has to start right there, at 38 and at 383.
    return {
        Numerico(inicio, 3, QStringLiteral("carteira"), [](C c) { return QString::number(inteiroOuZeroBradesco(c.titulo->Carteira())); }),
        Numerico(inicio + 3, 5, QStringLiteral("agência"), [](C c) { return numeroDeBradesco(c.cedente.Agencia()); }, true),
        Numerico(inicio + 8, 7, QStringLiteral("conta"), [](C c) { return numeroDeBradesco(c.cedente.Conta()); }, true),
        Texto(inicio + 15, 1, QStringLiteral("dígito da conta"), [](C c) {
            // The digit may be a letter, so it is kept as text; a missing one is written as "0".
            const QString d = c.cedente.ContaDigito.trimmed();
            return d.isEmpty() ? QStringLiteral("0") : d; }),
    };
}

// The positions must cover 1 to 400 without gap or overlap: a field's start plus its width is the
// start of the next one, as in 127 + 13 = 140 for the value. Whoever changes a width has to move
// all that follows.
RegistroCnab detalhe400Bradesco()
{
    RegistroCnab r{QStringLiteral("Bradesco 400: detalhe tipo 1"), 400, true, {}, {}};
    r.campos = {Fixo(1, 1, QStringLiteral("1")), Zeros(2, 19), Fixo(21, 1, QStringLiteral("0"))};
    r.campos += empresa400Bradesco(22);
    r.campos += QList<CampoRegistro>{
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Fixo(63, 3, QStringLiteral("000")),
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) {
            // The code is "2" for a fine given as an amount too, because the next field converts
            // that amount into a percentage. The two fields have to change together.
            return c.titulo->PercentualMulta > Decimal() ? QStringLiteral("2") : QStringLiteral("0"); }),
        Numerico(67, 4, QStringLiteral("percentual de multa"), [](C c) {
            return PercentualX100(RIDOzBancoBradesco::MultaPercentual(*c.titulo)); }, true),
        Numerico(71, 11, QStringLiteral("nosso número"), [](C c) { return nossoNumeroResponsavelBradesco(c, false); }, true),
        Texto(82, 1, QStringLiteral("dígito do nosso número"), [](C c) { return nossoNumeroResponsavelBradesco(c, true); }),
        Numerico(83, 10, QStringLiteral("desconto por dia"), [](C c) { return TextoCentavos(c.titulo->ValorDescontoAntDia); }, true),
        Texto(93, 1, QStringLiteral("emissão"), [](C c) { return c.banco.DefineTipoBoleto(*c.titulo); }),
        Brancos(94, 12),
        Fixo(106, 1, QStringLiteral("2")),
        Brancos(107, 2),
        Texto(109, 2, QStringLiteral("ocorrência"), ocorrenciaBradesco),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaBradesco(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Zeros(140, 8),
        Texto(148, 2, QStringLiteral("espécie"), [](C c) { return c.banco.DefineEspecieDoc(*c.titulo); }),
        Fixo(150, 1, QStringLiteral("N")),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaBradesco(c.titulo->DataDocumento); }),
        Texto(157, 4, QStringLiteral("instruções"), [](C c) { return c.banco.InstrucoesProtesto(*c.titulo); }),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            // A date before the year 2000 counts as no discount date: 31/12/1999 is written as
            // "000000", 01/01/2000 as "010100".
            return c.titulo->DataDesconto < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : ddmmaaBradesco(c.titulo->DataDesconto); }),
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(193, 13, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(206, 13, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](C c) { return c.banco.DefineTipoSacado(*c.titulo); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return enderecoSacadoBradesco(c.titulo->Sacado()); }),
        Texto(315, 12, QStringLiteral("mensagem do pagador"), [](C c) { return c.titulo->Sacado().Mensagem; }),
        Texto(327, 8, QStringLiteral("CEP"), [](C c) { return c.titulo->Sacado().CEP; }),
        Texto(335, 60, QStringLiteral("primeira mensagem"), [](C c) { return c.titulo->Mensagem.value(0); }),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    return r;
}

// Messages 2 to 5 of the title are the list's indexes 1 to 4; index 0 already went out in the
// detail. The beneficiary block and the nosso número are repeated here with the detail's own
// functions, so both records of a title carry the same identification.
RegistroCnab mensagem400Bradesco()
{
    RegistroCnab r{QStringLiteral("Bradesco 400: mensagens tipo 2"), 400, true, {}, {}};
    // The index is captured by copy because the function runs when the record is assembled, long
    // after this one has returned. An index past the end of the list gives empty text, so a title
    // with two messages fills only the first of the four fields.
    const auto linhaMsg = [](int i) { return [i](C c) { return c.titulo->Mensagem.value(i); }; };
    // Takes a pointer to the title's date member, so one function serves both discounts. A date
    // that was never set is written as six zeros.
    const auto data = [](TDateTime RIDOzTitulo::*campo) {
        return [campo](C c) { const TDateTime d = c.titulo->*campo; return d > TDateTime() ? ddmmaaBradesco(d) : QStringLiteral("000000"); };
    };
    r.campos = {
        Fixo(1, 1, QStringLiteral("2")),
        Texto(2, 80, QStringLiteral("mensagem 2"), linhaMsg(1)),
        Texto(82, 80, QStringLiteral("mensagem 3"), linhaMsg(2)),
        Texto(162, 80, QStringLiteral("mensagem 4"), linhaMsg(3)),
        Texto(242, 80, QStringLiteral("mensagem 5"), linhaMsg(4)),
        Texto(322, 6, QStringLiteral("data do desconto 2"), data(&RIDOzTitulo::DataDesconto2)),
        Numerico(328, 13, QStringLiteral("desconto 2"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto2); }, true),
        Texto(341, 6, QStringLiteral("data do desconto 3"), data(&RIDOzTitulo::DataDesconto3)),
        Numerico(347, 13, QStringLiteral("desconto 3"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto3); }, true),
        Brancos(360, 7),
    };
    r.campos += empresa400Bradesco(367);
    r.campos += QList<CampoRegistro>{
        Numerico(383, 11, QStringLiteral("nosso número"), [](C c) { return nossoNumeroResponsavelBradesco(c, false); }, true),
        Texto(394, 1, QStringLiteral("dígito do nosso número"), [](C c) { return nossoNumeroResponsavelBradesco(c, true); }),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    // With no message, or with one, which fits in the detail, the record is left out; two messages
    // are enough to write it.
    r.escrever = [](C c) { return c.titulo->Mensagem.size() > 1; };
    return r;
}

// The number 237 is part of this fixed prefix and is not read from the bank's profile, so a bank
// that borrows these segments sends Bradesco's number in them. The segments' own fields start at
// position 18, right after this block.
QList<CampoRegistro> inicioSegmentoBradesco(const QString &letra) { return InicioSegmento240(QStringLiteral("23700013"), letra); }

// Both the date and a positive number of days are needed; with just one of them the title is sent
// as having no protest.
bool temProtestoBradesco(const RIDOzTitulo &t) { return t.DataProtesto() > TDateTime() && t.DiasDeProtesto() > 0; }
// The date must fall after the due date, which keeps the number of days written in segment P above
// zero.
bool temBaixaBradesco(const RIDOzTitulo &t) { return t.DataBaixa > TDateTime() && t.DataBaixa > t.Vencimento(); }

RegistroCnab segmentoPBradesco()
{
    RegistroCnab r{QStringLiteral("Bradesco 240: segmento P"), 240, false, inicioSegmentoBradesco(QStringLiteral("P")), {}};
    // One answer fills both position 61 and position 62, so issue and distribution of the slip are
    // always given to the same party.
    const auto resp = [](C c) { return c.banco.DefineResponsEmissao(); };
    r.campos += QList<CampoRegistro>{
        Numerico(18, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(23, 1, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito.isEmpty() ? QStringLiteral("0") : c.cedente.AgenciaDigito; }),
        Numerico(24, 12, QStringLiteral("conta"), [](C c) { return c.cedente.Conta(); }, true),
        Texto(36, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito.isEmpty() ? QStringLiteral("0") : c.cedente.ContaDigito; }),
        Brancos(37, 1),
        Numerico(38, 3, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira(); }, true),
        Zeros(41, 5),
        Numerico(46, 11, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, true),
        Texto(57, 1, QStringLiteral("dígito do nosso número"), [](C c) { return c.banco.CalcularDigitoVerificador(*c.titulo); }),
        Texto(58, 1, QStringLiteral("característica"), [](C c) { return c.banco.DefineCaracTitulo(*c.titulo); }),
        Fixo(59, 1, QStringLiteral("1")), Fixo(60, 1, QStringLiteral("1")),
        Texto(61, 1, QStringLiteral("emissão"), resp), Texto(62, 1, QStringLiteral("distribuição"), resp),
        Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return ddmmaaaaBradesco(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Zeros(101, 5), Fixo(106, 1, QStringLiteral("0")),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) { return c.banco.DefineEspecieDoc(*c.titulo); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.banco.DefineAceite(*c.titulo); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return ddmmaaaaBradesco(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) { return c.banco.DefineCodigoMoraJuros(*c.titulo); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) { return c.banco.DefineDataMoraJuros(*c.titulo, QStringLiteral("ddmmyyyy")); }),
        Numerico(127, 15, QStringLiteral("juros"), [](C c) { return centavosSeBradesco(c.titulo->ValorMoraJuros); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) { return c.banco.DefineCodigoDesconto(*c.titulo); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) { return c.banco.DefineDataDesconto(*c.titulo, QStringLiteral("ddmmyyyy")); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return centavosSeBradesco(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) {
            // A title without a seu número is identified by its document number, so the field is
            // empty only when both are.
            return c.titulo->SeuNumero.isEmpty() ? c.titulo->NumeroDocumento : c.titulo->SeuNumero; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) {
            // Code and days depend on the same test, so code "3" always goes with an empty number
            // of days.
            return temProtestoBradesco(*c.titulo) ? c.banco.DefineTipoDiasProtesto(*c.titulo) : QStringLiteral("3"); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) {
            return temProtestoBradesco(*c.titulo) ? QString::number(c.titulo->DiasDeProtesto()) : QString(); }, true),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) { return temBaixaBradesco(*c.titulo) ? QStringLiteral("1") : QStringLiteral("2"); }),
        Numerico(225, 3, QStringLiteral("dias para a baixa"), [](C c) {
            // The days are counted from the due date: due on 10/03 with the write-off on 25/03
            // gives 15.
            return temBaixaBradesco(*c.titulo) ? QString::number(DiasEntre(c.titulo->Vencimento(), c.titulo->DataBaixa)) : QString(); }, true),
        Fixo(228, 2, QStringLiteral("09")),
        Zeros(230, 10),
        Brancos(240, 1),
    };
    return r;
}

RegistroCnab segmentoQBradesco()
{
    RegistroCnab r{QStringLiteral("Bradesco 240: segmento Q"), 240, false, inicioSegmentoBradesco(QStringLiteral("Q")), {}};
    // The shared payer fields receive the type code as a function. Only pJuridica gives "2"; every
    // other kind of person falls into "1".
    r.campos += CamposPagadorQ240([](C c) { return c.titulo->Sacado().Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); });
    r.campos += QList<CampoRegistro>{
        Fixo(154, 1, QStringLiteral("0")),
        Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Fixo(210, 3, QStringLiteral("000")),
        Brancos(213, 28),
    };
    return r;
}

RegistroCnab segmentoRBradesco()
{
    RegistroCnab r{QStringLiteral("Bradesco 240: segmento R"), 240, false, inicioSegmentoBradesco(QStringLiteral("R")), {}};
    // Builds the 24 positions of one discount from pointers to the title's members, so the second
    // and third discounts cannot drift apart. Starting at 18 it covers 18 to 41 and starting at 42
    // it covers 42 to 65, which is why the fine begins at 66.
    const auto desconto = [](int inicio, RIDOzTipoDesconto RIDOzTitulo::*tipo, TDateTime RIDOzTitulo::*data, Currency RIDOzTitulo::*valor) {
        return QList<CampoRegistro>{
            Texto(inicio, 1, QStringLiteral("código do desconto"), [tipo](C c) { return c.banco.TipoDescontoToString(c.titulo->*tipo); }),
            Numerico(inicio + 1, 8, QStringLiteral("data do desconto"), [tipo, data](C c) {
                // The type rules over the date: a date left in a title whose discount type is
                // tdNaoConcederDesconto is not sent.
                return c.titulo->*tipo != tdNaoConcederDesconto && c.titulo->*data > TDateTime() ? ddmmaaaaBradesco(c.titulo->*data) : QString(); }),
            Numerico(inicio + 9, 15, QStringLiteral("desconto"), [tipo, valor](C c) {
                // The amount follows the type in the same way, even when a value remains in the
                // title.
                return c.titulo->*tipo != tdNaoConcederDesconto ? centavosSeBradesco(c.titulo->*valor) : QString(); }, true),
        };
    };
    r.campos += desconto(18, &RIDOzTitulo::TipoDesconto2, &RIDOzTitulo::DataDesconto2, &RIDOzTitulo::ValorDesconto2);
    r.campos += desconto(42, &RIDOzTitulo::TipoDesconto3, &RIDOzTitulo::DataDesconto3, &RIDOzTitulo::ValorDesconto3);
    r.campos += QList<CampoRegistro>{
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) { return c.banco.DefineCodigoMulta(*c.titulo); }),
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) { return c.banco.DefineDataMulta(*c.titulo, QStringLiteral("ddmmyyyy")); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) {
            // The value goes out as the title holds it, next to the code given by
            // DefineCodigoMulta, without the conversion to a percentage made for the CNAB 400
            // detail.
            return c.titulo->PercentualMulta > Decimal()
                       ? PercentualX100(c.titulo->PercentualMulta) : QString(); }, true),
        Brancos(90, 38), Zeros(128, 8), Brancos(136, 64), Zeros(200, 16), Brancos(216, 1), Zeros(217, 12),
        Brancos(229, 2), Fixo(231, 1, QStringLiteral("3")), Brancos(232, 9),
    };
    // The segment exists only for what P has no room for: a second discount, a third one or a
    // fine. A title with just the first discount and no fine gets P and Q alone.
    r.escrever = [](C c) {
        const RIDOzTitulo &t = *c.titulo;
        return t.TipoDesconto2 != tdNaoConcederDesconto || t.TipoDesconto3 != tdNaoConcederDesconto || t.PercentualMulta > Decimal();
    };
    return r;
}

// Fills the declaration while it can still be changed; the return type makes it constant for
// everyone who receives it.
std::shared_ptr<const DeclaracaoBanco> montarDeclaracaoBradesco()
{
    auto d = std::make_shared<DeclaracaoBanco>();
    PerfilBanco &p = d->perfil;
    p.Classe = QStringLiteral("RIDOzBancoBradesco");
    p.Numero = 237;
    p.Digito = 2;
    p.Nome = QStringLiteral("BRADESCO");
    // NossoNumeroResponsavel also relies on this width: a nosso número of exactly this many zeros
    // counts as not given.
    p.TamanhoMaximoNossoNum = 11;
    p.TamanhoAgencia = 4;
    p.TamanhoConta = 7;
    p.TamanhoCarteira = 2;
    p.LayoutVersaoArquivo = 84;
    p.LayoutVersaoLote = 42;
    p.DensidadeGravacao = QStringLiteral("06250");
    // Goes with the final weight in RegraDigitoBradesco; keep the two equal.
    p.ModuloMultiplicadorFinal = 7;
    p.CodParametroMovimento = QStringLiteral("MX");

    d->digitoNossoNumero = RIDOzBancoBradesco::RegraDigitoBradesco();
    // The title is dereferenced without a test, here and in the provider below, so both must be
    // called with one.
    d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) { return RIDOzBancoBradesco::CampoLivreBradesco(b, *t); };
    d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return RIDOzBancoBradesco::CampoNossoNumeroBradesco(b, *t);
    });
    d->tabela = TabelaCodigos::Embutida(QStringLiteral("bradesco"));

    // The order is a contract: GerarRegistroTransacao400 takes the detail by index 0 and the
    // message record by index 1.
    d->layouts.append(LayoutEscrito(c400, {detalhe400Bradesco(), mensagem400Bradesco()}));
    LayoutBanco l240 = LayoutEscrito(c240, {segmentoPBradesco(), segmentoQBradesco(), segmentoRBradesco()});
    // P, Q and R are what is written, while the selector names T and U. It has to be set before
    // the append, which stores a copy of the layout.
    l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
    d->layouts.append(l240);
    return d;
}

}  // namespace

void RegistrarBancoBradesco()
{
    // The factory makes a new bank object for each owner, but all of them share the one
    // declaration.
    RegistrarBanco(cobBradesco, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoBradesco>(b); });
}

std::shared_ptr<const DeclaracaoBanco> RIDOzBancoBradesco::DeclaracaoBradesco()
{
    // Built on the first call and not at program start, exactly once even when several threads
    // arrive together. Every later caller gets the same object, which is why it is constant.
    static const std::shared_ptr<const DeclaracaoBanco> d = montarDeclaracaoBradesco();
    return d;
}

RIDOzBancoBradesco::RIDOzBancoBradesco(RIDOzBanco *owner) : RIDOzBancoClass(owner, DeclaracaoBradesco()) {}

// The declaration given replaces Bradesco's entirely, but the overrides of this class stay in
// force. It therefore needs a CNAB 400 layout with the detail first and the message record second,
// unless the derived bank overrides GerarRegistroTransacao400.
RIDOzBancoBradesco::RIDOzBancoBradesco(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao)
    : RIDOzBancoClass(owner, std::move(declaracao))
{
}

// Only forwards to the static form, which accepts any RIDOzBancoClass, so a bank that does not
// derive from this one can apply the same rule.
void RIDOzBancoBradesco::ValidaNossoNumeroResponsavel(QString &nossoNumero, QString &digito, const RIDOzTitulo &t) const
{
    NossoNumeroResponsavel(*this, nossoNumero, digito, t);
}

void RIDOzBancoBradesco::NossoNumeroResponsavel(const RIDOzBancoClass &b, QString &nossoNumero, QString &digito, const RIDOzTitulo &t)
{
    nossoNumero = QStringLiteral("0");
    // This zero is the digit that stands when the bank issues the slip and the method returns
    // early.
    digito = QStringLiteral("0");
    // Both conditions are needed: a number already given is kept even when the bank issues the
    // slip, and an empty one is not replaced by zeros when the beneficiary issues it.
    if (b.Cedente().ResponEmissao == tbBancoEmite &&
        (t.NossoNumero().isEmpty() || t.NossoNumero() == QString(b.Perfil().TamanhoMaximoNossoNum, u'0'))) {
        // The count of zeros comes from the bank's own calculation for the carteira, not from the
        // profile. With a count of 11 the result is "00000000000" and digit "0", with no check
        // digit calculated.
        nossoNumero = QString(b.CalcularTamMaximoNossoNumero(t.Carteira(), t.NossoNumero(), QString()), u'0');
        return;
    }
    nossoNumero = t.NossoNumero();
    // An empty number gets "0" without calling the calculation, which would otherwise run over the
    // carteira alone.
    digito = t.NossoNumero().isEmpty() ? QStringLiteral("0") : b.CalcularDigitoVerificador(t);
}

RegraDigito RIDOzBancoBradesco::RegraDigitoBradesco()
{
    RegraDigito r;
    r.inicial = 2;
    r.final = 7;
    // These two remainders need a character of their own because 11 - 0 and 11 - 1 do not fit in
    // one digit. With carteira 09, number 00000000002 adds 2x2 + 9x7 = 67, remainder 1, digit "P";
    // number 00000000007 adds 14 + 63 = 77, remainder 0, digit "0"; number 00000000001 adds 65,
    // remainder 10, digit 1.
    r.porResto = {{0, QStringLiteral("0")}, {1, QStringLiteral("P")}};
    return r;
}

QString RIDOzBancoBradesco::CampoLivreBradesco(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    // Each shorter overload supplies one default and calls the next; the last one alone puts the
    // field together, so a change of layout belongs there.
    return CampoLivreBradesco(b, t, t.Carteira());
}

QString RIDOzBancoBradesco::CampoLivreBradesco(const RIDOzBancoClass &b, const RIDOzTitulo &t, const QString &carteira)
{
    // rightJustified fills with zeros but does not cut: "123" becomes "0123", while an agency of
    // five digits would stay with five and lengthen the field.
    return CampoLivreBradesco(b, t, carteira, OnlyNumber(b.Cedente().Agencia()).rightJustified(4, u'0'));
}

QString RIDOzBancoBradesco::CampoLivreBradesco(const RIDOzBancoClass &b, const RIDOzTitulo &t, const QString &carteira, const QString &agencia)
{
    const RIDOzCedente &c = b.Cedente();
    // Agency, carteira and nosso número are joined as they come, so they must already have 4, 2
    // and 11 digits for the total to be 25. Only the account is adjusted here: "12345" becomes
    // "0012345", and of a longer one the last seven digits are kept. Example: 1234 + 09 +
    // 00000000001 + 0012345 + 0.
    return agencia + carteira + t.NossoNumero() +
           OnlyNumber(c.Conta()).right(7).rightJustified(7, u'0') + u'0';
}

QString RIDOzBancoBradesco::CampoNossoNumeroBradesco(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    // Carteira 09 with number 00000000002 is shown as "09/00000000002-P".
    return t.Carteira() + u'/' + t.NossoNumero() + u'-' + b.CalcularDigitoVerificador(t);
}

// Each call builds a new record, so a bank can replace positions in its copy without touching
// Bradesco's declaration. The same holds for the two methods below.
RegistroCnab RIDOzBancoBradesco::Detalhe400() { return detalhe400Bradesco(); }
RegistroCnab RIDOzBancoBradesco::Mensagem400() { return mensagem400Bradesco(); }
QList<RegistroCnab> RIDOzBancoBradesco::Segmentos240() { return {segmentoPBradesco(), segmentoQBradesco(), segmentoRBradesco()}; }

QString RIDOzBancoBradesco::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    const QString texto = RIDOzBancoClass::CodMotivoRejeicaoToDescricao(tipo, codigo);
    // The code is repeated as it was received, so one that is not in the table can still be looked
    // up: "99" gives "99 - Outros Motivos".
    return texto.isEmpty() ? codigo + QStringLiteral(" - Outros Motivos") : texto;
}

Decimal RIDOzBancoBradesco::ConverterMultaPercentual(const RIDOzTitulo &t) const { return MultaPercentual(t); }

Decimal RIDOzBancoBradesco::MultaPercentual(const RIDOzTitulo &t)
{
    // PercentualMulta holds two things: a percentage, returned untouched here, or an amount of
    // money when MultaValorFixo is set.
    if (!t.MultaValorFixo) return t.PercentualMulta;
    // Avoids dividing by zero; a fixed fine on a document without value becomes 0 percent.
    if (!(t.ValorDocumento() > Currency())) return Decimal();
    // A fine of 10.00 on a document of 500.00 gives 10 / 500 * 100 = 2 percent.
    return t.PercentualMulta / Decimal::fromCurrency(t.ValorDocumento()) * 100;
}

void RIDOzBancoBradesco::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    // The layout is dereferenced without a test, so the bank's declaration must contain one for
    // CNAB 400.
    const LayoutBanco &l = *Layout(c400);
    const ContextoRegistro ctx = Contexto(&t, execucao, 0);
    QString tipo1 = l.detalhe[0].montar(ctx);
    // A title with NF-e data carries its first access key after position 400.
    if (!t.ListaDadosNFe().empty()) tipo1 += FormatarCampo(t.ListaDadosNFe().front()->ChaveNFe, 44, FormatoCampo::Brancos);
    // The detail has to enter before the message record: the second complements the first, and
    // each one asks for its sequence number while it is being assembled.
    execucao.Entradas().append(tipo1);
    // The condition is tested before assembling, so a record that is left out takes no sequence
    // number. It is called directly, so the layout's second record must have one.
    if (l.detalhe[1].escrever(ctx)) execucao.Entradas().append(l.detalhe[1].montar(ctx));
    // Called once per title, whether it produced one line or two.
    execucao.ContarTitulo(t);
}

void RIDOzBancoBradesco::LerRetorno400Transacao4(RIDOzTitulo &t, const QString &linha, LeituraRetorno &leitura) const
{
    // The base reading runs first and this method only adds the PIX data to the same title.
    RIDOzBancoClass::LerRetorno400Transacao4(t, linha, leitura);
    // mid counts from zero, so index 76 is position 77 of the record. A line that ends earlier
    // gives empty text, not an error.
    const QString url = linha.mid(76, 77).trimmed();
    const QString txId = linha.mid(105, 35).trimmed();
    // A PIX record the bank left incomplete does not end the file: the title keeps no QR code.
    QString erro;
    // On failure the reason comes back in erro and becomes a warning with the line and the nosso
    // número, so the title can be found in the return file.
    if (!t.QrCode().TentarPIXQRCodeDinamico(url, txId, t, erro))
        leitura.Avisar(leitura.LinhaAtual, QStringLiteral("registro tipo 4 (PIX) do título %1 ignorado: %2").arg(t.NossoNumero(), erro));
}
