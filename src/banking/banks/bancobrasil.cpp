/*
 * Describes Banco do Brasil to the billing code: how the nosso número is formed, which CNAB 240
 * and 400 records carry a title to the bank, and how returns become titles again. The length of
 * the convênio runs through it all, deciding the number's width, its check digit, the barcode's
 * free field, the type of the 400 detail and the positions read in a return. Free functions build
 * field lists whose lambdas run when a line is written, and montarDeclaracaoBrasil gathers them in
 * one shared constant declaration. Instances differ by their owner, which supplies the beneficiary
 * and the API mode.
 */
#include "banking/banks/bancobrasil.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// The cast is unchecked: a record that uses it may be written only for a RIDOzBancoBrasil or a
// class derived from it. With another bank the behaviour would be undefined.
const RIDOzBancoBrasil &bbBrasil(C c) { return static_cast<const RIDOzBancoBrasil &>(c.banco); }
// Lets carteiras and instructions be compared as numbers, so "17", " 17 " and "017" are alike.
// Empty or non-numeric text gives 0, which is in none of the lists it is compared with.
int numeroBrasil(const QString &s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? n : 0;
}
// Pads and does not cut: an empty text gives "00" and "6" gives "06". The empty case matters,
// since the instructions below use an empty text for "none".
QString doisBrasil(const QString &s) { return s.trimmed().rightJustified(2, u'0'); }
QString ddmmaaBrasil(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
QString ddmmaaaaBrasil(TDateTime d) { return d.toString(QStringLiteral("ddMMyyyy")); }
// Zero or less gives an empty text, leaving the field's own filling to take its place.
QString centavosSeBrasil(Currency v) { return v > Currency() ? TextoCentavos(v) : QString(); }
QString convenioBrasil(C c) { return c.cedente.Convenio.trimmed(); }

// This code steers several fields below: 01 and 39 bring days for the write-off, 39 clears the 400
// instructions, 02 changes the protest days, and the 400 fine record is written for 01.
QString movimentoBrasil(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }

// Days from the due date to the later of the payment limit and the write-off, for a registration.
QString diasBaixaBrasil(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    const QString mov = movimentoBrasil(c);
    // Whichever of the two dates is missing loses to the other. Due on 10 March with a payment
    // limit of 20 March and no write-off date, a registration gets "010".
    const TDateTime limite = std::max(t.DataLimitePagto, t.DataBaixa);
    if ((mov == QLatin1String("01") || mov == QLatin1String("39")) && limite > t.Vencimento())
        return QString::number(DiasEntre(t.Vencimento(), limite)).rightJustified(3, u'0');
    // Three blanks rather than an empty text, because dataDesconto400Brasil joins this result with
    // "000" to fill a field of six.
    return QStringLiteral("   ");
}

// The bank numbers the title itself: zeros in the field, a blank digit.
bool bancoNumera240Brasil(C c)
{
    static const QList<int> carteiras = {11, 31, 51, 12, 15, 17};
    bool ok = false;
    const qlonglong n = c.titulo->NossoNumero().toLongLong(&ok);
    // All three must hold: a carteira of the list, an issuer other than the client, and a title
    // without a usable number. Not numeric, zero or above 4294967295 counts as no usable number;
    // "0000012345" is 12345 and is kept.
    return carteiras.contains(numeroBrasil(c.titulo->Carteira())) && c.cedente.ResponEmissao != tbCliEmite && (!ok || n == 0 || n > 0xFFFFFFFFLL);
}

// Unlike the CNAB 240 rule, this one does not look at the title's number. Carteiras 11, 31 and 51
// are numbered by the bank whoever issues the slip; 12, 15 and 17 are so unless the client issues
// it. A number held by such a title is therefore replaced in the detail.
bool bancoNumera400Brasil(C c)
{
    const int k = numeroBrasil(c.titulo->Carteira());
    return k == 11 || k == 31 || k == 51 || ((k == 12 || k == 15 || k == 17) && c.cedente.ResponEmissao != tbCliEmite);
}

// The width a title's number was stored with: the free 17 digits only when it holds 17 (a number
// of 11 digits stored under a 6-digit convênio stays at 11).
int larguraDoTituloBrasil(const RIDOzBancoBrasil &b, const RIDOzTitulo &t)
{
    // Passing an empty number keeps LarguraNossoNumero away from its answer of 17, which it gives
    // from 11 characters up. With convênio "123456" and carteira 18, a stored number of 17 gives
    // 17 and a stored number of 11 gives 5. Throws when the convênio or the carteira is empty.
    return b.CalcularTamMaximoNossoNumero(t.Carteira(), t.NossoNumero().size() >= 17 ? t.NossoNumero() : QString(), QString());
}

// The full nosso número carries no digit for a 7-digit convênio or a free 17-digit number.
bool semDigitoBrasil(const RIDOzBancoBrasil &b, const RIDOzTitulo &t)
{
    const int n = b.Cedente().Convenio.trimmed().size();
    // The stored width is worked out for six-digit convênios alone; other lengths are settled by
    // n. Segment P and the slip's number both ask here, so they agree on whether a digit follows.
    return n == 7 || (n == 6 && larguraDoTituloBrasil(b, t) == 17);
}

QString especie240Brasil(const QString &e)
{
    static const QHash<QString, QString> m = {
        {"CH", "01"}, {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NCC", "08"},
        {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"}, {"NPR", "13"}, {"TM", "14"}, {"TS", "15"}, {"NS", "16"},
        {"RC", "17"}, {"FAT", "18"}, {"ND", "19"}, {"AP", "20"}, {"ME", "21"}, {"PC", "22"}};
    // A species missing from the map goes out as held, so a title that already carries the bank's
    // code, such as "02", passes through.
    return m.value(e.trimmed(), e);
}

// Not interchangeable with the CNAB 240 codes: DM is 01 here and 02 there. An unknown species
// becomes "00" instead of being passed on.
QString especie400Brasil(const QString &e)
{
    static const QHash<QString, QString> m = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"LC", "08"}, {"DS", "12"}, {"ND", "13"}};
    return m.value(e.trimmed(), QStringLiteral("00"));
}

// ----- CNAB 240

int versaoArquivoBrasil(C c)
{
    const int v = c.banco.Perfil().LayoutVersaoArquivo;
    // A version outside this list falls back to 30, so a profile holding 50 is written as file
    // version 30 and lot version 20.
    return QList<int>{30, 40, 80, 82, 83, 84, 87}.contains(v) ? v : 30;
}

int versaoLoteBrasil(C c)
{
    // Needs a key for each version versaoArquivoBrasil can return; one added there and not here
    // would give a lot version of 0. File version 84, for instance, goes with lot version 43.
    static const QHash<int, int> lote = {{30, 20}, {40, 30}, {80, 40}, {82, 41}, {83, 42}, {84, 43}, {87, 45}};
    return lote.value(versaoArquivoBrasil(c));
}

QString inscricaoBrasil(C c) { return c.cedente.TipoInscricao() == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); }
QString carteiraDoArquivoBrasil(C c)
{
    // The headers hold one carteira for the whole file, and it is the first title's. An empty list
    // gives an empty text instead of reading past the end.
    return c.boleto.ListadeBoletos().Count() ? c.boleto.ListadeBoletos()[0]->Carteira() : QString();
}
QString variacaoBrasil(C c) { return c.cedente.Modalidade.trimmed().rightJustified(3, u'0'); }


// Returns the file header and then the lot header. Both repeat the beneficiary, but the lot's
// CNPJ/CPF has 15 positions against 14, so from there on its fields sit one place further right:
// the convênio at 34 instead of 33, the account at 54 instead of 53.
QList<RegistroCnab> cabecalho240Brasil()
{
    RegistroCnab a{QStringLiteral("BB 240: header de arquivo"), 240, false, {}, {}};
    a.campos = {
        Fixo(1, 8, QStringLiteral("00100000")), Brancos(9, 9),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), inscricaoBrasil),
        Numerico(19, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(33, 9, QStringLiteral("convênio"), convenioBrasil, true),
        Fixo(42, 4, QStringLiteral("0014")),
        Numerico(46, 2, QStringLiteral("carteira"), carteiraDoArquivoBrasil, true),
        Numerico(48, 3, QStringLiteral("variação"), variacaoBrasil, true),
        Brancos(51, 2),
    };
    // The shared block fills 19 positions from the start it is given, here 53-71, so the next
    // field begins at 72. The lot header (54-72) and segment P (18-36) count on the same width.
    a.campos += ContaBeneficiario240(53);
    a.campos += QList<CampoRegistro>{
        Brancos(72, 1),
        Texto(73, 30, QStringLiteral("nome do cedente"), [](C c) { return VIRaUtil::TiraAcentos(c.cedente.Nome).toUpper(); }),
        Texto(103, 30, QStringLiteral("nome do banco"), [](C c) { return c.banco.Nome().toUpper(); }),
        Brancos(133, 10), Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](C c) { return ddmmaaaaBrasil(c.execucao.Agora()); }),
        Texto(152, 6, QStringLiteral("hora"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("HHmmss")); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Numerico(164, 3, QStringLiteral("versão do layout"), [](C c) { return QString::number(versaoArquivoBrasil(c)); }),
        Zeros(167, 5), Brancos(172, 20), Zeros(192, 20), Brancos(212, 11),
        Texto(223, 6, QStringLiteral("CSP"), [](C c) { return versaoArquivoBrasil(c) == 30 ? QStringLiteral("CSP000") : QString(); }),
        Brancos(229, 12),
    };
    RegistroCnab l{QStringLiteral("BB 240: header de lote"), 240, false, {}, {}};
    l.campos = {
        Fixo(1, 13, QStringLiteral("00100011R01  ")),
        Numerico(14, 3, QStringLiteral("versão do lote"), [](C c) { return QString::number(versaoLoteBrasil(c)); }),
        Brancos(17, 1),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), inscricaoBrasil),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(34, 9, QStringLiteral("convênio"), convenioBrasil, true),
        Fixo(43, 4, QStringLiteral("0014")),
        Numerico(47, 2, QStringLiteral("carteira"), carteiraDoArquivoBrasil, true),
        Numerico(49, 3, QStringLiteral("variação"), variacaoBrasil, true),
        Texto(52, 2, QStringLiteral("teste"), [](C c) { return c.boleto.Homologacao ? QStringLiteral("TS") : QString(); }),
    };
    l.campos += ContaBeneficiario240(54);
    l.campos += QList<CampoRegistro>{
        Brancos(73, 1),
        Texto(74, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Brancos(104, 80),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return ddmmaaaaBrasil(c.execucao.Agora()); }),
        Zeros(200, 8), Brancos(208, 33),
    };
    // The order is the one in which the lines open the file.
    return {a, l};
}

// Returns the lot trailer before the file trailer. The counts assume a file of one lot: to the
// lot's records the first adds the lot's header and trailer, the second the file's two as well.
// With QtdRegsLote at 10 they read 000012 and 000014.
QList<RegistroCnab> rodape240Brasil()
{
    RegistroCnab l{QStringLiteral("BB 240: trailer de lote"), 240, false, {}, {}};
    l.campos = {
        Fixo(1, 8, QStringLiteral("00100015")), Brancos(9, 9),
        Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
        Zeros(24, 92), Brancos(116, 125),
    };
    RegistroCnab a{QStringLiteral("BB 240: trailer de arquivo"), 240, false, {}, {}};
    a.campos = {
        Fixo(1, 8, QStringLiteral("00199999")), Brancos(9, 9), Fixo(18, 6, QStringLiteral("000001")),
        Numerico(24, 6, QStringLiteral("registros do arquivo"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 4); }, true),
        Brancos(30, 211),
    };
    return {l, a};
}

// Common opening of the four segments, after which their own fields begin at 18.
QList<CampoRegistro> inicioSegmentoBrasil(const QString &letra) { return InicioSegmento240(QStringLiteral("00100013"), letra); }

// Protest or negativation code and its days (segment P).
QPair<QString, QString> protesto240Brasil(const RIDOzTitulo &t)
{
    QString codigo;
    switch (t.CodigoNegativacao) {
    case cnProtestarCorrido: codigo = QStringLiteral("1"); break;
    case cnProtestarUteis: codigo = QStringLiteral("2"); break;
    case cnNaoProtestar: codigo = QStringLiteral("3"); break;
    case cnNegativar: codigo = QStringLiteral("8"); break;
    // Titles without one of the four explicit codes still say whether protest days are business or
    // calendar days, and that picks 2 or 1.
    default: codigo = t.TipoDiasProtesto() == diUteis ? QStringLiteral("2") : QStringLiteral("1");
    }
    // The days come from the source that matches the code: negativation days for 8, none for 3,
    // protest days for the rest.
    const int dias = codigo == QLatin1String("8") ? t.DiasDeNegativacao() : codigo == QLatin1String("3") ? 0 : t.DiasDeProtesto();
    // Without days the code chosen above is dropped for "3" and "00". Business-day protest after 5
    // days gives "205"; the same code with 0 days gives "300".
    if (dias <= 0) return {QStringLiteral("3"), QStringLiteral("00")};
    return {codigo, QString::number(dias).rightJustified(2, u'0')};
}

QString emissao240Brasil(C c)
{
    // Matters for the two cases in which the bank prints the slip. The choice of tceBancoEmail
    // also brings segment S, which carries the address, so the two tests belong together.
    const bool email = c.titulo->CarteiraEnvio == tceBancoEmail;
    switch (c.cedente.ResponEmissao) {
    case tbBancoEmite: return email ? QStringLiteral("13") : QStringLiteral("11");
    case tbBancoReemite: return email ? QStringLiteral("43") : QStringLiteral("41");
    case tbBancoNaoReemite: return QStringLiteral("52");
    // The client issuing lands here, as does any issuer not named above.
    default: return QStringLiteral("22");
    }
}

QString tipoCarteira240Brasil(C c)
{
    QString classe;
    switch (c.titulo->CaracTitulo) {
    case tcVinculada: classe = QStringLiteral("2"); break;
    case tcCaucionada: classe = QStringLiteral("3"); break;
    case tcDescontada: classe = QStringLiteral("4"); break;
    case tcVendor: classe = QStringLiteral("5"); break;
    case tcDiretaEspecial: classe = QStringLiteral("7"); break;
    default: classe = QStringLiteral("1");
    }
    const int k = numeroBrasil(c.titulo->Carteira());
    // A class is written as it is only where the carteira admits it; the other pairs become 7. A
    // plain title (class 1) gives 1 under carteira 11 or 12 and 7 under 17; a discounted one
    // (class 4) gives 4 under 17 and 7 under 12. Carteiras 31 and 51 pass on whatever class was
    // found.
    if ((k == 11 || k == 12) && classe == QLatin1String("1")) return classe;
    if (((k == 11 || k == 17) && (classe == QLatin1String("2") || classe == QLatin1String("3"))) || k == 31) return classe;
    if (((k == 11 || k == 17) && classe == QLatin1String("4")) || k == 51) return classe;
    return QStringLiteral("7");
}

// The discount code of segments P and R.
QString codigoDescontoBrasil(const RIDOzTitulo &t)
{
    // An amount with a date gives 1, or 2 for a percentage; an amount without a date gives 3, and
    // no amount gives 0. The date test has to come first, or 3 would swallow the dated discounts.
    if (t.ValorDesconto > Currency() && t.DataDesconto > TDateTime())
        return t.TipoDesconto == tdPercentualAteDataInformada ? QStringLiteral("2") : QStringLiteral("1");
    return t.ValorDesconto > Currency() ? QStringLiteral("3") : QStringLiteral("0");
}

QString campoNossoNumero240Brasil(C c)
{
    if (bancoNumera240Brasil(c)) return QString(20, u'0') + u' ';
    // Convênio "123456" and number 41 give "12345600041" with the check digit right behind it, 12
    // characters in all. A seven-digit convênio gives 17 characters and no digit.
    const QString nn = bbBrasil(c).FormataNossoNumero(*c.titulo);
    return semDigitoBrasil(bbBrasil(c), *c.titulo) ? nn : nn + c.banco.CalcularDigitoVerificador(*c.titulo);
}

// The segment with the title's number, amounts and dates. Several fields come in threes of code,
// date and amount that must tell the same story, so a change to the condition of one usually needs
// the same change in its neighbours.
RegistroCnab segmentoPBrasil()
{
    RegistroCnab r{QStringLiteral("BB 240: segmento P"), 240, false, inicioSegmentoBrasil(QStringLiteral("P")), {}};
    r.campos += ContaBeneficiario240(18);
    r.campos += QList<CampoRegistro>{
        Brancos(37, 1),
        Texto(38, 20, QStringLiteral("nosso número"), campoNossoNumero240Brasil),
        Texto(58, 1, QStringLiteral("tipo de carteira"), tipoCarteira240Brasil),
        Fixo(59, 1, QStringLiteral("1")),
        Texto(60, 1, QStringLiteral("tipo de documento"), [](C c) { return c.banco.DefineTipoDocumento(); }),
        Texto(61, 2, QStringLiteral("emissão e distribuição"), emissao240Brasil),
        Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return ddmmaaaaBrasil(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(101, 6, QStringLiteral("00000 ")),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) { return especie240Brasil(c.titulo->EspecieDoc); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return ddmmaaaaBrasil(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) {
            // The title's own interest code wins. Without one, 1 stands for an amount held and 3
            // for none.
            const QString m = c.titulo->CodigoMora().trimmed();
            if (!m.isEmpty()) return m;
            return c.titulo->ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3"); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) {
            // Zeros unless both an amount and a date are present, so a date left on a title
            // without interest is not sent.
            return c.titulo->ValorMoraJuros > Currency() && c.titulo->DataMoraJuros > TDateTime() ? ddmmaaaaBrasil(c.titulo->DataMoraJuros) : QStringLiteral("00000000"); }),
        Numerico(127, 15, QStringLiteral("juros"), [](C c) {
            // Follows the code at 118: with no code on the title, that field says 1 and the amount
            // is turned into a daily value; with a code, the amount goes out as held, since the
            // code gives its meaning.
            return centavosSeBrasil(c.titulo->CodigoMora().trimmed().isEmpty() ? RIDOzBancoClass::ValorMoraJurosDia(*c.titulo) : c.titulo->ValorMoraJuros); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) { return codigoDescontoBrasil(*c.titulo); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            // The same two conditions as the dated cases of codigoDescontoBrasil, so codes 1 and 2
            // come with a date and code 3 with zeros.
            return c.titulo->ValorDesconto > Currency() && c.titulo->DataDesconto > TDateTime() ? ddmmaaaaBrasil(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return centavosSeBrasil(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(221, 3, QStringLiteral("protesto"), [](C c) { const auto p = protesto240Brasil(*c.titulo); return p.first + p.second; }),
        Fixo(224, 1, QStringLiteral("0")),
        Texto(225, 3, QStringLiteral("dias para a baixa"), diasBaixaBrasil),
        Fixo(228, 2, QStringLiteral("09")), Zeros(230, 10), Brancos(240, 1),
    };
    return r;
}

RegistroCnab segmentoQBrasil()
{
    RegistroCnab r{QStringLiteral("BB 240: segmento Q"), 240, false, inicioSegmentoBrasil(QStringLiteral("Q")), {}};
    // The shared payer fields run up to 153; the lambda supplies the payer's type as the single
    // digit CNAB 240 uses here.
    r.campos += CamposPagadorQ240([](C c) { return c.titulo->Sacado().Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); });
    r.campos += QList<CampoRegistro>{
        Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) {
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            if (a.Pessoa == pJuridica) return QStringLiteral("2");
            // A natural person is reported only when a number is held, because a title without a
            // guarantor has a person type too. A company gives 2 even without its number.
            return OnlyNumber(a.CNPJCPF).isEmpty() ? QStringLiteral("0") : QStringLiteral("1"); }),
        Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Fixo(210, 3, QStringLiteral("000")), Brancos(213, 28),
    };
    return r;
}

RegistroCnab segmentoRBrasil()
{
    RegistroCnab r{QStringLiteral("BB 240: segmento R"), 240, false, inicioSegmentoBrasil(QStringLiteral("R")), {}};
    // Builds one discount block of 24 positions (1 + 8 + 15) for the members it is handed. Started
    // at 18 and at 42, the two blocks end at 41 and 65, just before the fine at 66.
    const auto desconto = [](int inicio, TDateTime RIDOzTitulo::*anterior, TDateTime RIDOzTitulo::*data, Currency RIDOzTitulo::*valor) {
        return QList<CampoRegistro>{
            Texto(inicio, 1, QStringLiteral("código do desconto"), [](C c) { return codigoDescontoBrasil(*c.titulo); }),
            Texto(inicio + 1, 8, QStringLiteral("data do desconto"), [anterior, data, valor](C c) {
                const RIDOzTitulo &t = *c.titulo;
                // The date is written when there is an amount and the date falls after the
                // previous discount's. With the first discount on 10 May, a second one on 5 May or
                // on the same 10 May gets zeros.
                return t.*valor > Currency() && t.*anterior < t.*data ? ddmmaaaaBrasil(t.*data) : QStringLiteral("00000000"); }),
            Numerico(inicio + 9, 15, QStringLiteral("desconto"), [valor](C c) { return centavosSeBrasil(c.titulo->*valor); }, true),
        };
    };
    r.campos += desconto(18, &RIDOzTitulo::DataDesconto, &RIDOzTitulo::DataDesconto2, &RIDOzTitulo::ValorDesconto2);
    // Compared with the second discount's date, not the first's, so the three dates have to rise
    // step by step.
    r.campos += desconto(42, &RIDOzTitulo::DataDesconto2, &RIDOzTitulo::DataDesconto3, &RIDOzTitulo::ValorDesconto3);
    r.campos += QList<CampoRegistro>{
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) {
            // The three fine fields share the test for a value above zero. PercentualMulta feeds
            // the amount for both kinds of fine; this code alone tells the bank whether to read it
            // as an amount or a rate.
            if (!(c.titulo->PercentualMulta > Decimal())) return QStringLiteral("0");
            return c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) {
            return c.titulo->PercentualMulta > Decimal() ? ddmmaaaaBrasil(c.titulo->DataMulta) : QStringLiteral("00000000"); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) {
            return c.titulo->PercentualMulta > Decimal()
                       ? PercentualX100(c.titulo->PercentualMulta) : QString(); }, true),
        Brancos(90, 10),
        Texto(100, 40, QStringLiteral("mensagem"), [](C c) { return c.titulo->Mensagem.value(0); }),
        Brancos(140, 60), Zeros(200, 32), Brancos(232, 9),
    };
    return r;
}

RegistroCnab segmentoSBrasil()
{
    RegistroCnab r{QStringLiteral("BB 240: segmento S"), 240, false, inicioSegmentoBrasil(QStringLiteral("S")), {}};
    r.campos += QList<CampoRegistro>{
        Fixo(18, 3, QStringLiteral("800")),
        Texto(21, 140, QStringLiteral("e-mail"), [](C c) { return c.titulo->Sacado().Email; }),
        Fixo(161, 2, QStringLiteral("00")), Brancos(163, 78),
    };
    // Other titles get no segment S, and the lot's record count then has one line fewer for them.
    r.escrever = [](C c) { return c.titulo->CarteiraEnvio == tceBancoEmail; };
    return r;
}

// ----- CNAB 400

RegistroCnab cabecalho400Brasil()
{
    RegistroCnab r{QStringLiteral("BB 400: header"), 400, true, {}, {}};
    // A convênio of seven digits does not fit the six positions at 41-46, which then stay without
    // it; it goes to 130-136, a field that this test switches on. The two tests are opposites, so
    // the header names the convênio once.
    const auto longo = [](C c) { return convenioBrasil(c).size() >= 7; };
    r.campos = {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Texto(12, 15, QStringLiteral("serviço"), [](C) { return QStringLiteral("COBRANCA"); }),
        Numerico(27, 4, QStringLiteral("agência"), [](C c) { return c.cedente.Agencia().right(4); }),
        Texto(31, 1, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }),
        Numerico(32, 8, QStringLiteral("conta"), [](C c) { return c.cedente.Conta().right(8); }),
        Texto(40, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        Numerico(41, 6, QStringLiteral("convênio"), [](C c) { return convenioBrasil(c).size() < 7 ? convenioBrasil(c) : QString(); }),
        Texto(47, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("001")),
        Texto(80, 15, QStringLiteral("nome do banco"), [](C c) { return c.banco.Nome().toUpper(); }),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaBrasil(c.execucao.Agora()); }),
        Numerico(101, 7, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Brancos(108, 22),
        CampoRegistro{130, 7, FormatoCampo::Zeros, QStringLiteral("convênio de 7 dígitos"), convenioBrasil, longo, true},
        Brancos(137, 258),
        Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

// For p an empty text and two blanks are different answers: the detail writes "00" for the first
// and leaves blanks for the second.
struct InstrucoesBrasil {
    QString w, p;  // positions 157-160 and the protest days of 392-393
};

// The two instructions and the protest days of a CNAB 400 detail, worked out on copies (the title
// keeps its own instructions).
InstrucoesBrasil instrucoes400Brasil(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    // "00" counts as no instruction, so two titles' worth of "00" is the same as two empty fields
    // and does not trip the equality check below.
    QString i1 = t.Instrucao1.trimmed() == QLatin1String("00") ? QString() : t.Instrucao1.trimmed();
    QString i2 = t.Instrucao2.trimmed() == QLatin1String("00") ? QString() : t.Instrucao2.trimmed();
    // Stops the remittance with an exception, for instance when both instructions are "06". Two
    // empty ones are allowed.
    if ((!i1.isEmpty() || !i2.isEmpty()) && i1 == i2)
        throw Exception(QStringLiteral("A Instrução1 não pode ser igual a Instrução2."));
    // Takes out an 06 where another instruction is to decide the protest.
    const auto seis = [](const QString &s) { return s == QLatin1String("06") ? QStringLiteral("00") : s; };
    InstrucoesBrasil r;
    // Instruction 88 settles the matter before any date is looked at: the days come from
    // DiasDeProtesto. With "88", "06" and 5 days the result is "8800" and "05".
    if (i1 == QLatin1String("88") || i2 == QLatin1String("88")) {
        i1 = seis(i1);
        i2 = seis(i2);
        r.p = QString::number(t.DiasDeProtesto()).rightJustified(2, u'0');
        r.w = doisBrasil(i1) + doisBrasil(i2);
        return r;
    }
    r.w = doisBrasil(i1) + doisBrasil(i2);
    // A slot may be used when it is free or already holds the wanted code, so an instruction given
    // by the user is not overwritten.
    const auto vazioOu = [](const QString &s, const QString &v) { return s.isEmpty() || s == v; };
    if (t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento()) {
        r.p = QStringLiteral("  ");
        const int d = DiasEntre(t.Vencimento(), t.DataProtesto());
        // d counts calendar days and q the kind of day the title asks for. q chooses the branch,
        // while the number written to p is d.
        const int q = t.TipoDiasProtesto() == diCorridos ? d : DiasUteisEntre(t.Vencimento(), t.DataProtesto());
        const QString seisTxt = QStringLiteral("06");
        // Terms of 3 to 5 days are instructions of their own. With both slots free and q = 5 the
        // result is "0500", and p keeps its two blanks because the code already says the days.
        if (q >= 3 && q <= 5) {
            const QString qq = QString::number(q).rightJustified(2, u'0');
            if (vazioOu(i1, qq)) r.w = qq + (i2 == qq ? QStringLiteral("00") : doisBrasil(i2));
            else if (vazioOu(i2, qq)) r.w = (i1 == qq ? QStringLiteral("00") : doisBrasil(i1)) + qq;
        } else {
            if (vazioOu(i1, seisTxt)) r.w = seisTxt + doisBrasil(seis(i2));
            else if (vazioOu(i2, seisTxt)) r.w = doisBrasil(seis(i1)) + seisTxt;
            // Outside 3 to 5 days the term travels here next to instruction 06. It may have one
            // digit; the field pads it later.
            r.p = QString::number(d);
        }
        // Tests i1 and i2 as given, not the result so far. With both free, calendar days and a
        // protest 10 days after the due date, the first line writes "0600" and the second turns it
        // into "0006", with "10" in p. With i1 already 06 the second line is skipped and "0600"
        // stays.
        if (t.TipoDiasProtesto() == diCorridos && d >= 6 && (vazioOu(i1, seisTxt) || vazioOu(i2, seisTxt))) {
            if (vazioOu(i1, seisTxt)) r.w = seisTxt + doisBrasil(i2);
            if (vazioOu(i2, seisTxt) && i1 != seisTxt) r.w = doisBrasil(i1) + seisTxt;
            r.p = QString::number(d);
        }
    } else {
        // No protest date after the due date: movement 02 gets "00" in the field, the others
        // blanks.
        r.p = movimentoBrasil(c) == QLatin1String("02") ? QString() : QStringLiteral("  ");
    }
    static const QList<int> prazos = {3, 4, 5, 10, 15, 20, 25, 30, 35, 40, 45};
    // A term given by the user overrides what was worked out from the dates, so this comes after
    // it. Instructions "10" and "06" end as "1000" with blank days: the 06 is removed and the term
    // stands alone.
    if (prazos.contains(numeroBrasil(i1)) || prazos.contains(numeroBrasil(i2))) {
        r.w = doisBrasil(seis(i1)) + doisBrasil(seis(i2));
        r.p = QStringLiteral("  ");
    }
    // Last, so that it wins over all the cases above. It clears the instructions and leaves p as
    // it is.
    if (movimentoBrasil(c) == QLatin1String("39")) r.w = QStringLiteral("0000");
    return r;
}

QString dataDesconto400Brasil(C c)
{
    // For movement 39 the field holds no discount: the first three positions are the days until
    // the write-off and the rest zeros. Ten days give "010000", and without a limit three blanks
    // precede the zeros.
    if (movimentoBrasil(c) == QLatin1String("39")) return diasBaixaBrasil(c) + QStringLiteral("000");
    const RIDOzTitulo &t = *c.titulo;
    if (!(t.ValorDesconto > Currency())) return QStringLiteral("000000");
    // A discount whose date is 1 January 2000 or earlier, an unset one included, is sent with the
    // fixed 777777 in place of a date.
    return t.DataDesconto > TDateTime::encodeDate(2000, 1, 1) ? ddmmaaBrasil(t.DataDesconto) : QStringLiteral("777777");
}

QString observacao400Brasil(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    // The first message line takes the field whenever the list has one, and the guarantor is then
    // not named here.
    if (!t.Mensagem.isEmpty()) return t.Mensagem[0];
    const RIDOzSacadoAvalista &a = t.Sacado().SacadoAvalista;
    if (OnlyNumber(a.CNPJCPF).isEmpty()) return {};
    // The name is cut so that the number still fits into 40: 21 + 5 + 14 for a company and 25 + 4
    // + 11 for a person, counting the digits alone.
    return a.Pessoa == pJuridica ? a.NomeAvalista.left(21) + QStringLiteral(" CNPJ") + a.CNPJCPF
                                 : a.NomeAvalista.left(25) + QStringLiteral(" CPF") + a.CNPJCPF;
}

// Built once for each convênio length; the layout holds both versions and the condition at the end
// picks one per title. They differ in the record type, in the width of the convênio and nosso
// número, and in where the fields between them start.
RegistroCnab detalhe400Brasil(bool longo)
{
    RegistroCnab r{longo ? QStringLiteral("BB 400: detalhe, convênio de 7 dígitos") : QStringLiteral("BB 400: detalhe"), 400, true, {}, {}};
    const int d = longo ? 1 : 0;  // the long convênio shifts 32-101 by one
    r.campos = {
        Fixo(1, 1, longo ? QStringLiteral("7") : QStringLiteral("1")),
        Texto(2, 2, QStringLiteral("inscrição do cedente"), [](C c) { return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(18, 4, QStringLiteral("agência"), [](C c) { return c.cedente.Agencia(); }, true),
        Texto(22, 1, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }),
        Numerico(23, 8, QStringLiteral("conta"), [](C c) { return c.cedente.Conta().right(8); }),
        Texto(31, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        CampoRegistro{32, 6 + d, FormatoCampo::Direita, QStringLiteral("convênio"), convenioBrasil, {}, true},
        Texto(38 + d, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
    };
    if (longo) {
        // With seven digits the number has 17 positions, 64-80, and no check digit. When the bank
        // does the numbering, zeros take its place.
        r.campos += Numerico(64, 17, QStringLiteral("nosso número"), [](C c) {
            return bancoNumera400Brasil(c) ? QString(17, u'0') : bbBrasil(c).FormataNossoNumero(*c.titulo); }, true);
    } else {
        // With the shorter convênio the number has eleven positions and its digit a field of its
        // own at 74, left blank when the bank numbers the title.
        r.campos += CampoRegistro{63, 11, FormatoCampo::Direita, QStringLiteral("nosso número"), [](C c) {
            return bancoNumera400Brasil(c) ? QString(11, u'0') : bbBrasil(c).FormataNossoNumero(*c.titulo); }, {}, true};
        r.campos += Texto(74, 1, QStringLiteral("dígito do nosso número"), [](C c) {
            return bancoNumera400Brasil(c) ? QString() : c.banco.CalcularDigitoVerificador(*c.titulo); });
    }
    // Moves the following fields from 75 to 81, where the 17-digit number ends. The zeros absorb
    // the shift: they fill 89-101 or 95-101, 13 or 7 positions, so both versions meet again at
    // 102.
    const int b = longo ? 6 : 0;  // the long layout's fields after the nosso número
    r.campos += QList<CampoRegistro>{
        Fixo(75 + b, 4, QStringLiteral("0000")), Brancos(79 + b, 3),
        Texto(82 + b, 1, QStringLiteral("avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF).isEmpty() ? QString() : QStringLiteral("A"); }),
        Brancos(83 + b, 3),
        Numerico(86 + b, 3, QStringLiteral("variação"), variacaoBrasil, true),
        Zeros(89 + b, 13 - b),
        Texto(102, 5, QStringLiteral("tipo de cobrança"), [](C c) {
            // Carteiras other than 11 and 17 leave the field blank. The kind is read from the
            // beneficiary here, while segment P reads the title's.
            const int k = numeroBrasil(c.titulo->Carteira());
            if (k != 11 && k != 17) return QString();
            switch (c.cedente.CaracTitulo) {
            case tcVinculada: return QStringLiteral("02VIN");
            case tcDescontada: return QStringLiteral("04DSC");
            case tcVendor: return QStringLiteral("08VDR");
            default: return QString();
            } }),
        Numerico(107, 2, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira(); }, true),
        Texto(109, 2, QStringLiteral("movimento"), movimentoBrasil),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaBrasil(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 7, QStringLiteral("0010000")), Brancos(147, 1),
        Texto(148, 2, QStringLiteral("espécie"), [](C c) { return especie400Brasil(c.titulo->EspecieDoc); }),
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaBrasil(c.titulo->DataDocumento); }),
        Texto(157, 4, QStringLiteral("instruções"), [](C c) { return instrucoes400Brasil(c).w; }),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), dataDesconto400Brasil),
    };
    // This block and the payer's after it fill 180-274, between the discount date and the address.
    r.campos += DescontoIofAbatimento400();
    r.campos += Pagador400();
    r.campos += QList<CampoRegistro>{
        Texto(275, 40, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            // Both commas are written even when a part is empty, so "Rua A" and "10" without a
            // complement give "Rua A, 10, ".
            return s.Logradouro.trimmed() + QStringLiteral(", ") + s.Numero.trimmed() + QStringLiteral(", ") + s.Complemento.trimmed(); }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro.trimmed(); }),
        CampoRegistro{327, 8, FormatoCampo::Direita, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, {}, false},
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade.trimmed(); }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 40, QStringLiteral("observação"), observacao400Brasil),
        Texto(392, 2, QStringLiteral("dias de protesto"), [](C c) {
            // Negativation days take the field ahead of any protest.
            if (c.titulo->DiasDeNegativacao() > 0) return QString::number(c.titulo->DiasDeNegativacao()).rightJustified(2, u'0');
            // Works the instructions out again instead of sharing them with the field at 157; both
            // run on the same title, so code and days match.
            const QString p = instrucoes400Brasil(c).p;
            // Two blanks pass unchanged, an empty text becomes "00" and "6" becomes "06".
            return p.trimmed().isEmpty() && !p.isEmpty() ? p : p.rightJustified(2, u'0'); }),
        Brancos(394, 1),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    // The two versions must exclude each other and leave no length out, or a title would be sent
    // with two details or with none. Seven digits and more take the long one.
    r.escrever = [longo](C c) { return (convenioBrasil(c).size() > 6) == longo; };
    return r;
}

// Follows the detail with the fine and the write-off days. It is written for a registration even
// without a fine, then with code 9 and a date of zeros, because the days travel in it too.
RegistroCnab multa400Brasil()
{
    RegistroCnab r{QStringLiteral("BB 400: multa"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 3, QStringLiteral("599")),
        Texto(4, 1, QStringLiteral("código da multa"), [](C c) {
            if (!(c.titulo->PercentualMulta > Decimal())) return QStringLiteral("9");
            return c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(5, 6, QStringLiteral("data da multa"), [](C c) {
            return c.titulo->PercentualMulta > Decimal() ? ddmmaaBrasil(c.titulo->DataMulta) : QStringLiteral("000000"); }),
        Numerico(11, 12, QStringLiteral("multa"), [](C c) {
            return PercentualX100(c.titulo->PercentualMulta); }, true),
        Texto(23, 3, QStringLiteral("dias para a baixa"), diasBaixaBrasil),
        Brancos(26, 369),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    r.escrever = [](C c) { return movimentoBrasil(c) == QLatin1String("01"); };
    return r;
}

// ----- Returns

QList<CampoRetorno> camposT240Brasil()
{
    using L = LeituraCampo;
    // Positions count from 1 here, whereas the mid calls of the readers count from 0. The carteira
    // has to be among these fields: LerRetorno240 needs it on the title to work out the width of
    // the nosso número.
    return {
        {58, 1, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setCarteira(v.texto); }},
        {74, 8, L::DataDDMMAAAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setValorDocumento(v.valor); }},
        {199, 15, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDespesaCobranca = v.valor; }},
    };
}

QList<CampoRetorno> camposU240Brasil()
{
    QList<CampoRetorno> c = CamposSegmentoU240();
    // Extends the common list instead of replacing it; the movement code at 16-17 is also kept as
    // the settlement code.
    c.append({16, 2, LeituraCampo::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.CodigoLiquidacao = v.texto; }});
    return c;
}

// The fields of a CNAB 400 detail; `sete` for the reader of 7-digit convênios.
QList<CampoRetorno> campos400Brasil(bool sete)
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Starts from the values every 400 return shares. The seu número moves from 38 to 39 for a
    // seven-digit convênio, the same shift the written detail has, and the carteira at 107 is
    // needed before the nosso número can be read.
    QList<CampoRetorno> c = CamposValores400();
    c += QList<CampoRetorno>{
        {sete ? 39 : 38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {176, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
        {182, 7, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrasDespesas = v.valor; }},
        {107, 2, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
    };
    return c;
}

// Puts together what sets this bank apart: profile, digit rule, providers for the slip, code table
// and layouts. The providers receive a RIDOzBancoClass and cast it unchecked, so the declaration
// suits this class and those derived from it.
std::shared_ptr<const DeclaracaoBanco> montarDeclaracaoBrasil()
{
    auto d = std::make_shared<DeclaracaoBanco>();
    PerfilBanco &p = d->perfil;
    p.Classe = QStringLiteral("RIDOzBancoBrasil");
    p.Numero = 1;
    p.Digito = 9;
    p.Nome = QStringLiteral("Banco do Brasil");
    // No fixed maximum: the width depends on convênio and carteira and comes from
    // LarguraNossoNumero.
    p.TamanhoMaximoNossoNum = 0;
    p.TamanhoConta = 12;
    p.TamanhoAgencia = 4;
    p.TamanhoCarteira = 2;
    p.CodigosMoraAceitos = QStringLiteral("123");

    RegraDigito r;
    r.inicial = 9;
    r.final = 2;
    // Remainders 0 to 9 are their own digit and 10 becomes "X", which makes the digit a text and
    // not a number.
    for (int i = 0; i <= 9; ++i) r.porResto.insert(i, QString::number(i));
    r.porResto.insert(10, QStringLiteral("X"));
    d->digitoNossoNumero = r;
    // The digit is calculated over the formatted number, convênio included, not over the title's
    // number alone.
    d->documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return static_cast<const RIDOzBancoBrasil &>(b).FormataNossoNumero(*t);
    };
    d->campoLivre = [](const RIDOzBancoClass &banco, const RIDOzTitulo *t) {
        const auto &b = static_cast<const RIDOzBancoBrasil &>(banco);
        QString nn = b.FormataNossoNumero(*t);
        // Takes off the "000" that FormataNossoNumero puts in front in API mode; left in, it would
        // make the free field 28 long instead of 25.
        if (b.ModoAPI()) nn = nn.mid(3);
        const QString conv = b.Cedente().Convenio.trimmed();
        const int largura = larguraDoTituloBrasil(b, *t);
        const QString k = t->Carteira().trimmed();
        // The three forms each fill 25 positions with a two-digit carteira: 6 + 17 + 2 here, 6 +
        // 17 + 2 for a seven-digit convênio, and 11 + 4 + 8 + 2 for the shorter ones.
        if ((k == QLatin1String("16") || k == QLatin1String("18")) && conv.size() == 6 && largura == 17)
            return conv + nn + QStringLiteral("21");
        if (conv.size() == 7) return QStringLiteral("000000") + nn + k;
        // Converting the account to a number drops leading zeros before it is padded to eight, so
        // an account stored as "000000012345" fits as "00012345".
        return nn + OnlyNumber(b.Cedente().Agencia()).rightJustified(4, u'0') +
               QString::number(OnlyNumber(b.Cedente().Conta()).toLongLong()).rightJustified(8, u'0') + k;
    };
    d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &banco, const RIDOzTitulo *t) {
        const auto &b = static_cast<const RIDOzBancoBrasil &>(banco);
        const QString nn = b.FormataNossoNumero(*t);
        // The hyphen appears only with a digit, so a 17-digit number is printed bare.
        return semDigitoBrasil(b, *t) ? nn : nn + u'-' + b.CalcularDigitoVerificador(*t);
    });
    d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &banco, const RIDOzTitulo *) {
        const auto &b = static_cast<const RIDOzBancoBrasil &>(banco);
        const RIDOzCedente &c = b.Cedente();
        bool ok = false;
        const qlonglong conta = c.Conta().trimmed().toLongLong(&ok);
        const QString numeroConta = QString::number(ok ? conta : 0);
        // In API mode the check digits are left out, as they are not required there: "1234/56789"
        // instead of "1234-5/56789-0".
        if (b.ModoAPI()) return c.Agencia() + u'/' + numeroConta;
        return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + numeroConta + u'-' + c.ContaDigito;
    });
    d->provedores.insert(QStringLiteral("MontarCampoCarteira"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        const QString v = b.Cedente().Modalidade;
        // With variation "019" carteira 17 reads "17/019"; without one it stands alone.
        return v.isEmpty() ? t->Carteira() : t->Carteira() + u'/' + v;
    });
    d->provedoresLinha.insert(QStringLiteral("DefinerCnpjCPFRetorno240"), [](const RIDOzBancoClass &, const QString &linha) {
        // Type 1 is a CPF and takes the last 11 of the 14 positions 19-32; other types take all
        // 14.
        return OnlyNumber(linha.mid(17, 1) == QLatin1String("1") ? linha.mid(21, 11) : linha.mid(18, 14));
    });
    d->tabela = TabelaCodigos::Embutida(QStringLiteral("bancobrasil"));

    d->layouts.append(LayoutEscrito(c400, {detalhe400Brasil(false), detalhe400Brasil(true), multa400Brasil()}, {cabecalho400Brasil()}));
    LayoutBanco l240 = LayoutEscrito(c240, {segmentoPBrasil(), segmentoQBrasil(), segmentoRBrasil(), segmentoSBrasil()}, cabecalho240Brasil(), rodape240Brasil());
    // The selector and the return fields have to be set before the append, which stores a copy.
    l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
    l240.retornoDetalhe = camposT240Brasil();
    l240.retornoComplemento = camposU240Brasil();
    d->layouts.append(l240);
    // A return gives the number after the convênio it was made under ("12345600041" for 41 with a
    // six-digit convênio).
    for (LayoutBanco &l : d->layouts) l.nossoNumeroRetorno = {0, true, 0};
    return d;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoBrasil()
{
    // Built on first use and shared by all instances, which is why it must not hold anything about
    // one beneficiary.
    static const std::shared_ptr<const DeclaracaoBanco> d = montarDeclaracaoBrasil();
    return d;
}

}  // namespace

// Opens the list of the unnamed namespace to the static 400 reader below and to callers outside.
QList<CampoRetorno> RIDOzBancoBrasil::CamposConvenio400(bool sete) { return campos400Brasil(sete); }

void RegistrarBancoBrasil()
{
    // Three collection types share the class; ModoAPI later tells the API one apart.
    for (RIDOzTipoCobranca m : {cobBancoDoBrasil, cobBancoDoBrasilAPI, cobBancoDoBrasilWS})
        RegistrarBanco(m, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoBrasil>(b); });
}

RIDOzBancoBrasil::RIDOzBancoBrasil(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoBrasil()) {}

// Lets a derived bank bring its own declaration, perhaps started from DeclaracaoBrasil, while
// keeping this class's rules.
RIDOzBancoBrasil::RIDOzBancoBrasil(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao)
    : RIDOzBancoClass(owner, std::move(declaracao))
{
}

std::shared_ptr<const DeclaracaoBanco> RIDOzBancoBrasil::DeclaracaoBrasil() { return declaracaoBrasil(); }

// Asked of the owner at each call and not stored, so a change of collection type takes effect at
// once.
bool RIDOzBancoBrasil::ModoAPI() const { return fpAOwner->TipoCobranca() == cobBancoDoBrasilAPI; }

void RIDOzBancoBrasil::EhObrigatorioAgenciaDV() const
{
    // Outside API mode the base rule still demands the digit.
    if (!ModoAPI()) RIDOzBancoClass::EhObrigatorioAgenciaDV();
}

void RIDOzBancoBrasil::EhObrigatorioContaDV() const
{
    if (!ModoAPI()) RIDOzBancoClass::EhObrigatorioContaDV();
}

int RIDOzBancoBrasil::CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero, const QString &) const
{
    // Uses the configured beneficiary's convênio. The return readers call LarguraNossoNumero
    // themselves, since a file may belong to another convênio.
    return LarguraNossoNumero(Cedente().Convenio, carteira, nossoNumero);
}

int RIDOzBancoBrasil::LarguraNossoNumero(const QString &convenioBrasil, const QString &carteira, const QString &nossoNumero) const
{
    const QString conv = convenioBrasil.trimmed();
    const QString k = carteira.trimmed();
    // Both values decide the width, so a title needs its carteira set before its number; otherwise
    // the number cannot be measured and this throws.
    if (conv.isEmpty()) throw Exception(NomeNasMensagens() + QStringLiteral(" requer que o Convênio do Cedente seja informado."));
    if (k.isEmpty()) throw Exception(NomeNasMensagens() + QStringLiteral(" requer que a carteira seja informada antes do Nosso Número."));
    const int c = static_cast<int>(conv.size());
    const int n = static_cast<int>(nossoNumero.trimmed().size());
    const auto em = [&](std::initializer_list<const char *> l) {
        // Compared as text, so the carteira must have its two digits exactly.
        for (const char *x : l) if (k == QLatin1String(x)) return true;
        return false;
    };
    // The free 17 positions come first because the rules below would answer 5 or 10 for the same
    // convênio. A number of 11 characters or more is enough to choose them.
    if (n >= 11 && ((c == 6 && em({"16", "18"})) || (c == 7 && em({"17", "18"})))) return 17;
    if (c <= 4) return 7;
    // By length: "1234" gives 7 and "12345" gives 5; "123456" gives 5 with carteira 17 and 11 with
    // carteira 11; "1234567" and longer give 10.
    if (c == 5 || (c == 6 && em({"12", "15", "17", "18"}))) return 5;
    if (c == 6) return 11;
    return 10;
}

QString RIDOzBancoBrasil::FormataNossoNumero(const RIDOzTitulo &t) const
{
    const QString conv = Cedente().Convenio.trimmed();
    const QString nn = t.NossoNumero();
    const QString k = t.Carteira().trimmed();
    QString r;
    // Tested before the length rules, which would cut a free 17-digit number down to its last five
    // digits. "1234" with 41 gives "12340000041", "123456" with 41 gives "12345600041", and so
    // does the stored "12345600041".
    if ((k == QLatin1String("16") || k == QLatin1String("18")) && conv.size() == 6 && larguraDoTituloBrasil(*this, t) == 17)
        r = nn.rightJustified(17, u'0');
    else if (conv.size() <= 4)
        r = conv.rightJustified(4, u'0') + nn.rightJustified(7, u'0');
    else if (conv.size() <= 6)
        // An 11-digit number under a 6-digit convênio keeps its last five digits, the sequence.
        r = conv.rightJustified(6, u'0') + nn.rightJustified(5, u'0').right(5);
    else if (conv.size() == 7)
        r = conv + nn.right(10);
    else
        r = nn;
    // The prefix brings the 17 characters of a seven-digit convênio to 20. Code that needs the
    // plain number has to remove it, as the free field does.
    return ModoAPI() ? QStringLiteral("000") + r : r;
}

QString RIDOzBancoBrasil::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    static const auto t240 = TabelaCodigos::Embutida(QStringLiteral("bancobrasil240"));
    static const auto t400 = TabelaCodigos::Embutida(QStringLiteral("bancobrasil400"));
    // The motives are numbered per layout, so the same code can have two texts. Any layout other
    // than CNAB 240 uses the 400 table.
    return DescricaoMotivo(*(LayoutAtual() == c240 ? t240 : t400), tipo, codigo);
}

QString RIDOzBancoBrasil::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    // A code that is not a number is looked up as 0 instead of throwing.
    return CodMotivoRejeicaoToDescricao(tipo, ok ? n : 0);
}

// Gives the convênio without leading zeros when it comes from the file, since callers go by its
// length: "000123456" must count as six digits.
QString RIDOzBancoBrasil::ConvenioDoRetorno240(const LeituraRetorno &leitura) const
{
    // With LeCedenteRetorno the file's beneficiary is the one its titles belong to.
    return leitura.Boleto().LeCedenteRetorno ? QString::number(LeituraRetorno::Inteiro(leitura.Linhas().value(0).mid(32, 9)))
                                             : Cedente().Convenio.trimmed();
}

QString RIDOzBancoBrasil::DefineNossoNumeroRetorno(const QString &linha, const LeituraRetorno &leitura) const
{
    // The reverse of FormataNossoNumero: the field at 38-57 opens with the convênio, filled to 4
    // or 6 digits, or all 7, and the number follows. Offset 37 plus 4, 6 or 7 gives the starts 41,
    // 43 and 44 below.
    const int c = static_cast<int>(ConvenioDoRetorno240(leitura).size());
    // A free 17-digit number has no convênio in front and is told by its length; the test must
    // precede the one for six digits, which would take five characters out of its middle.
    if (c == 6 && linha.mid(37, 20).trimmed().size() == 17) return linha.mid(37, 17);
    if (c <= 4) return linha.mid(41, 7);
    if (c <= 6) return linha.mid(43, 5);
    if (c == 7) return linha.mid(44, 10);
    return linha.mid(37, 20);
}

void RIDOzBancoBrasil::DefineRejeicaoComplementoRetorno(const QString &linha, RIDOzTitulo &t) const
{
    // Up to five motives of two characters at 214-223, at offsets 213, 215, 217, 219 and 221;
    // blank ones are skipped.
    for (int p = 213; p <= 221; p += 2) {
        const QString codigo = linha.mid(p, 2);
        if (codigo.trimmed().isEmpty()) continue;
        int chave = 0;
        // Motives A1 to A9 are looked up as 101 to 109, clear of the two-digit numbers. The size
        // test protects codigo[1] when the line ends early.
        if (codigo.size() == 2 && codigo[0] == u'A' && codigo[1].isDigit() && codigo[1] != u'0')
            chave = 100 + codigo[1].digitValue();
        else
            chave = LeituraRetorno::Inteiro(codigo);
        // The code is kept as the file has it, letter included; only the lookup uses the key. The
        // text depends on the occurrence, which must be on the title by now.
        t.MotivoRejeicaoComando.append(codigo);
        t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, chave));
    }
}

// Fills the file's beneficiary from the header, has its CNPJ/CPF checked, then walks the segments.
// The first lambda handles the selected T line and the second adds the U line's values to the
// title.
void RIDOzBancoBrasil::LerRetorno240(LeituraRetorno &leitura) const
{
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const QString header = leitura.Linhas().value(0);
    ca.CNPJCPF = DefinerCnpjCPFRetorno240(header);
    // The convênio is 33-41 without its leading zeros; what follows it is the file's own.
    ca.Convenio = QString::number(LeituraRetorno::Inteiro(header.mid(32, 9)));
    LerContaCabecalho240(header, ca);
    // Agency and account are passed empty, so the CNPJ/CPF is the one value handed over for the
    // check.
    ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);

    // The titles' widths follow the convênio their positions are read by.
    const QString convenioBrasil = ConvenioDoRetorno240(leitura);
    // Dereferenced without a test: a derived bank that uses this reader must declare a CNAB 240
    // layout, with its selector and both field lists.
    const LayoutBanco &l = *Layout(c240);
    LerSegmentos240(leitura, l.seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            t.SeuNumero = DefineSeuNumeroRetorno(linha);
            t.NumeroDocumento = DefineNumeroDocumentoRetorno(linha);
            // Comes before the number, because it sets the carteira that LarguraNossoNumero needs
            // and throws without.
            LerCampos(l.retornoDetalhe, linha, t, leitura);
            const QString nn = DefineNossoNumeroRetorno(linha, leitura);
            // Stored with the width of the file's convênio, which may differ from what the
            // configured beneficiary would give.
            t.setNossoNumeroComLargura(nn, LarguraNossoNumero(convenioBrasil, t.Carteira(), OnlyNumber(nn)));
            // The occurrence comes before the motives, whose texts are looked up by its type.
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            DefineRejeicaoComplementoRetorno(linha, t);
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(l.retornoComplemento, linha, t, leitura); });
}

void RIDOzBancoBrasil::LerRetorno400(LeituraRetorno &leitura) const
{
    FormasConvenio400 f;
    f.motivosAcima85 = true;
    // Called at the end of each title, when the carteira is already known. The lambda holds this
    // and lives only as long as the call below.
    f.nossoNumero = [this](RIDOzTitulo &t, const QString &linha, bool sete, const QString &convenio) {
        // The width by the file's convênio (the beneficiary is taken over only after the read).
        const int largura = LarguraNossoNumero(convenio, t.Carteira(), QString());
        // Seven digits: ten positions from 71, behind the convênio. Otherwise a width of 11 takes
        // 63-73 whole, and the rest the last five, 69-73. Convênio "123456" with carteira 17 has
        // width 5 and skips the six digits of the convênio.
        t.setNossoNumeroComLargura(sete ? linha.mid(70, 10) : largura == 11 ? linha.mid(62, 11) : linha.mid(68, 5), largura);
    };
    LerRetornoConvenio400(*this, leitura, f);
}

// Static and handed the bank, so that another bank with the same file form can use it and bring
// its own rule for the nosso número in formas.
void RIDOzBancoBrasil::LerRetornoConvenio400(const RIDOzBancoClass &banco, LeituraRetorno &leitura, const FormasConvenio400 &formas)
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = banco.Boleto();
    const QString header = linhas.value(0);
    CedenteArquivo &ca = LerCabecalhoRetorno400(banco, leitura);

    // The same positions the remittance header writes: agency 27-30 and its digit, account 32-39
    // and its digit.
    ca.Agencia = header.mid(26, 4).trimmed();
    ca.AgenciaDigito = header.mid(30, 1).trimmed();
    ca.Conta = header.mid(31, 8).trimmed();
    ca.ContaDigito = header.mid(39, 1).trimmed();
    ca.CNPJCPF = banco.Cedente().CNPJCPF();  // the header has none: the configured one stays
    ca.TipoInscricao = banco.Cedente().TipoInscricao();
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(100, 7));
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    // The convênio of the file: 41-46, or 150-156 when those hold none.
    const QString curto = header.mid(40, 6).trimmed();
    // Six zeros count as none, which is how a file made under a seven-digit convênio is
    // recognised.
    const QString convenioArquivo = LeituraRetorno::Inteiro(curto) != 0 ? curto : header.mid(149, 7).trimmed();
    ca.Convenio = ca.CodigoCedente = convenioArquivo;
    // The account as a number: the header's eight positions against an account held in fewer.
    banco.ValidarDadosRetorno(ca.Agencia, ca.Conta.size() > banco.Perfil().TamanhoConta ? QString::number(VIRaUtil::OnlyNumber(ca.Conta).toLongLong()) : ca.Conta,
                              false, QString());

    const QString convenio = (b.LeCedenteRetorno ? convenioArquivo : banco.Cedente().Convenio).trimmed();
    // Decided once for the whole file. It selects the field list, the accepted record types and
    // the positions of motive and nosso número.
    const bool sete = convenio.size() >= 7;
    const QList<CampoRetorno> campos = CamposConvenio400(sete);
    // Starts after the header and stops before the last line, the trailer. Line numbers given to
    // the user count from 1, hence i + 1.
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        // Type 7 is a title only under a seven-digit convênio. Other types are noted and passed
        // over before a title is created, so they leave no empty one behind.
        if (!(linha.startsWith(u'1') || (sete && linha.startsWith(u'7')))) {
            leitura.Avisar(i + 1, QStringLiteral("registro tipo \"%1\" desconhecido, ignorado").arg(linha.left(1)));
            continue;
        }
        RIDOzTitulo &t = *leitura.NovoTitulo();
        // First of the steps on a title: it sets the carteira used for the nosso número at the
        // end. The occurrence follows, since the texts further down are looked up by its type.
        LerCampos(campos, linha, t, leitura);
        const int codigo = LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2));
        DefinirOcorrenciaLida(banco, codigo, t, leitura);
        static constexpr int liquidacoes[] = {5, 6, 7, 8, 15, 46};
        if (std::find(std::begin(liquidacoes), std::end(liquidacoes), codigo) != std::end(liquidacoes)) {
            // The codes and texts as the titles before had them: a file repeats its few.
            static const char liquidacao = 0, descricao = 0;
            // The static characters serve by their address, as keys that keep the stored texts
            // apart; their value is not read.
            const RIDOzTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
            // The long form keeps the two characters as read, "06", while the short one writes the
            // number, "6".
            t.CodigoLiquidacao = sete ? leitura.TextoDoCampo(&liquidacao, QStringView(linha).mid(108, 2))
                                      : leitura.TextoGuardado(&liquidacao, codigo, 0, [&] { return QString::number(codigo); });
            t.CodigoLiquidacaoDescricao = leitura.TextoGuardado(&descricao, tipo, 0, [&] { return banco.TipoOcorrenciaToDescricao(tipo); });
        }
        // A line alike in its occurrence and motive takes the motives of the line read before it.
        LeituraRetorno::ChaveLinha chave;
        // Occurrence and motive together, the motive at 87-88 in the long form and 81-82 in the
        // short one.
        chave.Juntar(QStringView(linha).mid(108, 2)).Juntar(QStringView(linha).mid(sete ? 86 : 80, 2));
        // Stored motives are used and saved only for a title that has none yet. Otherwise a title
        // would get motives twice, or pass its earlier ones on to later titles.
        const bool semMotivos = t.MotivoRejeicaoComando.isEmpty() && t.DescricaoMotivoRejeicaoComando.isEmpty();
        const auto *guardados = semMotivos ? leitura.MotivosGuardados(chave) : nullptr;
        if (guardados) LeituraRetorno::DarMotivos(*guardados, t);
        // Motives are read for occurrences 2 to 10 and, if the bank asks for it, from 85 up in the
        // short form.
        if (!guardados && ((codigo >= 2 && codigo <= 10) || (formas.motivosAcima85 && !sete && codigo >= 85))) {
            static const char motivos = 0;
            const QString motivo = leitura.TextoDoCampo(&motivos, QStringView(linha).mid(sete ? 86 : 80, 2));
            bool numerico = false;
            const int m = motivo.trimmed().toInt(&numerico);
            // Letters are refused in the short form. In the long form they are kept as the code,
            // with the text looked up for motive 0.
            if (!numerico && !sete) {
                // A motive the bank wrote in letters does not stop the file: noted, the title read.
                leitura.Avisar(i + 1, QStringLiteral("motivo \"%1\" do título não é numérico, ignorado").arg(motivo));
            } else {
                const RIDOzTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
                const int codigoMotivo = numerico ? m : 0;
                t.MotivoRejeicaoComando.append(motivo);
                t.DescricaoMotivoRejeicaoComando.append(leitura.TextoGuardado(&motivos, tipo, codigoMotivo, [&] {
                    return banco.CodMotivoRejeicaoToDescricao(tipo, codigoMotivo);
                }));
                // Saved after both lists are filled, so the next line with the same key gets code
                // and text together.
                if (semMotivos) leitura.GuardarMotivos(chave, t);
            }
        }
        // Outside the motive branches, so each title gets its number whatever its occurrence.
        formas.nossoNumero(t, linha, sete, convenio);
    }
}
