/*
 * Declares bank 021's CNAB records, calculates its two-digit nosso número and ASBACE key, and
 * reads its return files. The builders in the unnamed namespace describe headers, segments P, Q, R
 * and S and trailers as positioned fields, and declaracaoBanestes assembles them once for all
 * objects of the class. Their lambdas run when a record is written, so the batch trailer sees the
 * totals the run has gathered by carteira. LerRetorno240 checks the cedente and the kind of file
 * before it reads a title; the CNAB 400 is written and read from one shared layout description.
 */
#include "banking/banks/bancobanestes.h"

#include "banking/banks/asbace.h"
#include "banking/banks/asbace400.h"
#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/banks/retornobanco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// An unset date gives eight zeros, so the field is full either way.
QString data8Banestes(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }
// n counts from 1, as the fields' names do, so message 1 is item 0 of the list.
QString mensagemBanestes(C c, int n) { return c.titulo->Mensagem.value(n - 1); }
// Eight digits and two verifying digits make the ten positions of segment P; the CNAB 400 takes
// the same text, so both remittances carry one number.
QString nossoNumeroBanestes(C c) { return c.titulo->NossoNumero() + c.banco.CalcularDigitoVerificador(*c.titulo); }
// The two types that carry no date; P asks for the first discount and R for the second, and both
// then write zeros.
bool descontoSemData(RIDOzTipoDesconto t) { return t == tdNaoConcederDesconto || t == tdCancelamentoDesconto; }
QString inscricao240Banestes(RIDOzPessoa p) { return p == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); }

// The fine held as an amount (MultaValorFixo: the title's CodigoMulta starts as an amount and no one
// sets it) takes the amount code; its figure, rate or amount, times 100.
bool multaEmValorBanestes(const RIDOzTitulo &t) { return t.MultaValorFixo; }

QString carteiraArquivoBanestes(C c)
{
    // CodigoCarteira answers an unlisted carteira with an empty text; turning that into a refusal
    // here stops the title in both layouts, which share this source.
    const QString k = RIDOzBancoBanestes::CodigoCarteira(c.titulo->Carteira());
    if (k.isEmpty())
        throw RecusaTitulo(c, QStringLiteral("a carteira \"%1\" não tem código nos arquivos do Banestes").arg(c.titulo->Carteira()));
    return k;
}

// The interest code of the title, else by its interest (1 an amount a day, 2 a rate a month, 3 none).
QString codigoMoraBanestes(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    // A code set on the title wins and is cut to its first character, the width of the field. The
    // code, the date and the amount of the interest in P all start from this function, which keeps
    // them consistent with one another.
    const QString k = t.CodigoMora().trimmed();
    return k.isEmpty() ? b.DefineCodigoMoraJuros(t) : k.left(1);
}

QString jurosP240Banestes(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    // The code decides the unit of the figure: "1" an amount for a day, "2" a monthly rate times
    // 100, so 2.5 goes out as 250. With another code the figure is zero even if the title has
    // interest.
    const QString k = codigoMoraBanestes(c.banco, t);
    if (k == QLatin1String("1")) return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(t));
    if (k == QLatin1String("2")) return PercentualX100(RIDOzBancoClass::TaxaMoraJurosMes(t));
    return QStringLiteral("0");
}

QString especie240Banestes(const QString &e)
{
    // The index plus one is the code, "DM" giving "02" and "DD" "24". The comparison respects
    // case, so "dm" falls to "99". especie240LidaBanestes holds the same list for the way back;
    // the two must keep the same order.
    static const char *const lista[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP",
                                        "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD"};
    for (int i = 0; i < 24; ++i)
        if (e == QLatin1String(lista[i])) return QString::number(i + 1).rightJustified(2, u'0');
    return QStringLiteral("99");
}

// "1" asks for a write-off and needs a date strictly after the due date; a date on the due day
// gives "2". The number of days in segment P is filled by testing this answer.
QString baixaBanestes(const RIDOzTitulo &t) { return t.DataBaixa > TDateTime() && t.DataBaixa > t.Vencimento() ? QStringLiteral("1") : QStringLiteral("2"); }

// Follows the title's negativation code alone, not the protest date; a value outside the four
// cases gives "0".
QString protesto240Banestes(const RIDOzTitulo &t)
{
    switch (t.CodigoNegativacao) {
    case cnProtestarCorrido: return QStringLiteral("1");
    case cnProtestarUteis: return QStringLiteral("2");
    case cnNaoProtestar: return QStringLiteral("3");
    case cnCancelamento: return QStringLiteral("9");
    default: return QStringLiteral("0");
    }
}

// Nineteen positions, from inicio to inicio + 18: 53 to 71 in the file header and 54 to 72 in the
// batch header. The next position is left to the callers because it differs: "0" in the first, a
// blank in the second.
QList<CampoRegistro> contaCabecalhoBanestes(int inicio)
{
    return {
        Fixo(inicio, 5, QStringLiteral("00000")), Brancos(inicio + 5, 1),
        Numerico(inicio + 6, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Fixo(inicio + 18, 1, QStringLiteral("0")),
    };
}

// Returns the file header, then the batch header. Neither carries agency or convênio: zeros and
// blanks hold their places, which is why the return reader keeps the configured ones.
QList<RegistroCnab> cabecalho240Banestes()
{
    RegistroCnab a{QStringLiteral("Banestes 240: header de arquivo"), 240, false, {Fixo(1, 8, QStringLiteral("02100000")), Brancos(9, 9)}, {}};
    a.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricao240Banestes(c.cedente.TipoInscricao()); }),
        Numerico(19, 14, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Brancos(33, 20),
    };
    a.campos += contaCabecalhoBanestes(53);
    a.campos += QList<CampoRegistro>{
        Fixo(72, 1, QStringLiteral("0")),
        Texto(73, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(103, 30, QStringLiteral("BANESTES")), Brancos(133, 10),
    };
    a.campos += GeracaoArquivo240();
    a.campos += QList<CampoRegistro>{Fixo(167, 5, QStringLiteral("00000")), Fixo(172, 7, QStringLiteral("REMESSA")), Brancos(179, 62)};

    RegistroCnab l{QStringLiteral("Banestes 240: header de lote"), 240, false, {Fixo(1, 13, QStringLiteral("02100011R01  "))}, {}};
    l.campos += QList<CampoRegistro>{
        Numerico(14, 3, QStringLiteral("versão do lote"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoLote); }, true),
        Brancos(17, 1),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricao240Banestes(c.cedente.TipoInscricao()); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Brancos(34, 20),
    };
    l.campos += contaCabecalhoBanestes(54);
    l.campos += QList<CampoRegistro>{
        Brancos(73, 1),
        Texto(74, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Brancos(104, 80),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Zeros(200, 8), Brancos(208, 33),
    };
    return {a, l};
}

QString segmentoDe(const char *letra) { return QStringLiteral("Banestes 240: segmento ") + QLatin1String(letra); }

// The title's main record. Its positions have to follow on exactly, as with the nosso número: 38 +
// 10 = 48, where the blanks begin.
RegistroCnab segmentoPBanestes()
{
    RegistroCnab r{segmentoDe("P"), 240, false, InicioSegmento240(QStringLiteral("02100013"), QStringLiteral("P")), {}};
    r.campos += QList<CampoRegistro>{
        Fixo(18, 5, QStringLiteral("00000")), Brancos(23, 1),
        Numerico(24, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Fixo(36, 1, QStringLiteral("0")), Brancos(37, 1),
        Numerico(38, 10, QStringLiteral("nosso número"), nossoNumeroBanestes, true),
        Brancos(48, 10),
        Texto(58, 1, QStringLiteral("carteira"), carteiraArquivoBanestes),
        Fixo(59, 1, QStringLiteral("1")), Brancos(60, 1),
        Texto(61, 1, QStringLiteral("emissão"), [](C c) {
            // Two kinds of issue have their own code, "2" for tbCliEmite and "1" for tbBancoEmite;
            // the rest go as "4".
            return c.cedente.ResponEmissao == tbCliEmite ? QStringLiteral("2") : c.cedente.ResponEmissao == tbBancoEmite ? QStringLiteral("1") : QStringLiteral("4"); }),
        Texto(62, 1, QStringLiteral("distribuição"), [](C c) { return c.titulo->CarteiraEnvio == tceCedente ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return data8Banestes(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(101, 6, QStringLiteral("000000")),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) { return especie240Banestes(c.titulo->EspecieDoc.trimmed()); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return data8Banestes(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) { return codigoMoraBanestes(c.banco, *c.titulo); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) {
            // The date depends on the same code as the field before it: with "3" it is zeros, even
            // if the title still has an interest date.
            return codigoMoraBanestes(c.banco, *c.titulo) == QLatin1String("3") ? QStringLiteral("00000000") : data8Banestes(c.titulo->DataMoraJuros); }),
        Numerico(127, 15, QStringLiteral("juros"), jurosP240Banestes, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            return descontoSemData(c.titulo->TipoDesconto) ? QStringLiteral("00000000") : data8Banestes(c.titulo->DataDesconto); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) { return protesto240Banestes(*c.titulo); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) { return QString::number(c.titulo->DiasDeProtesto()); }, true),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) { return baixaBanestes(*c.titulo); }),
        Numerico(225, 3, QStringLiteral("dias para a baixa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // Due on 10 May with a write-off on 25 May gives 15, written "015"; with code "2" the
            // days are zero.
            return QString::number(baixaBanestes(t) == QLatin1String("1") ? DiasEntre(t.Vencimento(), t.DataBaixa) : 0); }, true),
        Fixo(228, 2, QStringLiteral("09")), Zeros(230, 10), Brancos(240, 1),
    };
    return r;
}

RegistroCnab segmentoQBanestes()
{
    RegistroCnab r{segmentoDe("Q"), 240, false, InicioSegmento240(QStringLiteral("02100013"), QStringLiteral("Q")), {}};
    // The shared payer fields fill up to 153. The street field among them is replaced in the
    // returned copy, so the shared helper stays as it is for its other users.
    r.campos += CamposPagadorQ240([](C c) { return inscricao240Banestes(c.titulo->Sacado().Pessoa); });
    r.campos += QList<CampoRegistro>{
        Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) {
            // no guarantor: "0", whatever the person type holds
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            // The document decides here, not the name: a guarantor with a name alone still has
            // type "0".
            if (OnlyNumber(a.CNPJCPF).isEmpty()) return QStringLiteral("0");
            // A person type that is neither of the two also gives "0", even with a document.
            return a.Pessoa == pFisica ? QStringLiteral("1") : a.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("0"); }),
        Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Fixo(210, 3, QStringLiteral("000")), Brancos(213, 6), Fixo(219, 4, QStringLiteral("0000")), Brancos(223, 18),
    };
    // the street alone: the layout has no room for the number and complement of the shared field
    return ComCampos(r, segmentoDe("Q"), {Texto(74, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado().Logradouro; })});
}

// Second discount, fine and the first two messages. The fine's code says how the figure at 75 is
// to be read, since rate and amount come from the same PercentualMulta; code and figure have to be
// changed together.
RegistroCnab segmentoRBanestes()
{
    RegistroCnab r{segmentoDe("R"), 240, false, InicioSegmento240(QStringLiteral("02100013"), QStringLiteral("R")), {}};
    r.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("código do desconto 2"), [](C c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto2); }),
        Texto(19, 8, QStringLiteral("data do desconto 2"), [](C c) {
            return descontoSemData(c.titulo->TipoDesconto2) ? QStringLiteral("00000000") : data8Banestes(c.titulo->DataDesconto2); }),
        Numerico(27, 15, QStringLiteral("desconto 2"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto2); }, true),
        Zeros(42, 24),
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) { return multaEmValorBanestes(*c.titulo) ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) { return data8Banestes(c.titulo->DataMulta); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) { return PercentualX100(c.titulo->PercentualMulta); }, true),
        Brancos(90, 10),
        Texto(100, 40, QStringLiteral("mensagem 1"), [](C c) { return mensagemBanestes(c, 1); }),
        Texto(140, 40, QStringLiteral("mensagem 2"), [](C c) { return mensagemBanestes(c, 2); }),
        Brancos(180, 20), Zeros(200, 16), Brancos(216, 1), Zeros(217, 15), Brancos(232, 9),
    };
    return r;
}

// Five messages of 40 positions from 19 on: 19 + 5 x 40 = 219, where the closing blanks begin. The
// first two also go in segment R.
RegistroCnab segmentoSBanestes()
{
    RegistroCnab r{segmentoDe("S"), 240, false, InicioSegmento240(QStringLiteral("02100013"), QStringLiteral("S")), {}};
    r.campos += Fixo(18, 1, QStringLiteral("3"));
    r.campos += Texto(19, 40, QStringLiteral("mensagem 1"), [](C c) { return mensagemBanestes(c, 1); });
    r.campos += Texto(59, 40, QStringLiteral("mensagem 2"), [](C c) { return mensagemBanestes(c, 2); });
    r.campos += Texto(99, 40, QStringLiteral("mensagem 3"), [](C c) { return mensagemBanestes(c, 3); });
    r.campos += Texto(139, 40, QStringLiteral("mensagem 4"), [](C c) { return mensagemBanestes(c, 4); });
    r.campos += Texto(179, 40, QStringLiteral("mensagem 5"), [](C c) { return mensagemBanestes(c, 5); });
    r.campos += Brancos(219, 22);
    return r;
}

// The portfolios of the run: "01" discounted, "13" or any carteira numbered 3 pledged, the rest simple.
enum class CarteiraBanestes { Simples, Caucionada, Descontada };
CarteiraBanestes tipoCarteiraBanestes(const QString &k)
{
    // This first test compares the text, the later one a number: "01" is discounted, "3" and "03"
    // are both pledged, and "1", "11" or a carteira that is not a number ends as simple.
    if (k.trimmed() == QLatin1String("01")) return CarteiraBanestes::Descontada;
    bool ok = false;
    const int n = k.trimmed().toInt(&ok);
    if (k.trimmed() == QLatin1String("13") || (ok && n == 3)) return CarteiraBanestes::Caucionada;
    return CarteiraBanestes::Simples;
}

// Adds the run's entries whose carteira belongs to the kind asked for, so several can fall
// together: two titles in "11" and one in "2" make three in simple. A kind without entries gives
// the totals of a fresh TotalCarteira. It goes through the map again for each field, which keeps
// the trailer free of state of its own.
ExecucaoRemessa::TotalCarteira totalBanestes(C c, CarteiraBanestes tipo)
{
    ExecucaoRemessa::TotalCarteira s;
    for (auto it = c.execucao.PorCarteira.cbegin(); it != c.execucao.PorCarteira.cend(); ++it)
        if (tipoCarteiraBanestes(it.key()) == tipo) {
            s.quantidade += it.value().quantidade;
            s.valor += it.value().valor;
        }
    return s;
}

// One group of 6 + 17 + 3 = 26 positions: 24 to 49, 76 to 101 and 102 to 127. The zeros from 50 to
// 75 in the trailer are a group of the same width left without figures.
QList<CampoRegistro> carteiraTrailerBanestes(int inicio, CarteiraBanestes tipo, const QString &nome)
{
    return {
        Numerico(inicio, 6, QStringLiteral("títulos em ") + nome, [tipo](C c) { return QString::number(totalBanestes(c, tipo).quantidade); }, true),
        Numerico(inicio + 6, 17, QStringLiteral("valor em ") + nome, [tipo](C c) { return TextoCentavos(totalBanestes(c, tipo).valor); }, true),
        Fixo(inicio + 23, 3, QStringLiteral("000")),
    };
}

QList<RegistroCnab> rodape240Banestes()
{
    RegistroCnab l{QStringLiteral("Banestes 240: trailer de lote"), 240, false, {Fixo(1, 8, QStringLiteral("02100015")), Brancos(9, 9)}, {}};
    // The 2 adds the batch header and this trailer: two titles of four segments, 8 records, give
    // 10.
    l.campos += Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true);
    l.campos += carteiraTrailerBanestes(24, CarteiraBanestes::Simples, QStringLiteral("cobrança simples"));
    l.campos += Zeros(50, 26);
    l.campos += carteiraTrailerBanestes(76, CarteiraBanestes::Caucionada, QStringLiteral("cobrança caucionada"));
    l.campos += carteiraTrailerBanestes(102, CarteiraBanestes::Descontada, QStringLiteral("cobrança descontada"));
    l.campos += Brancos(128, 113);
    // one batch and the records of the file, which the bank's own trailer left as zeros
    RegistroCnab a{QStringLiteral("Banestes 240: trailer de arquivo"), 240, false, InicioTrailerArquivo240(QStringLiteral("02199999")), {}};
    a.campos += QList<CampoRegistro>{Zeros(30, 6), Brancos(36, 205)};
    return {l, a};
}

// The CNAB 400 of the ASBACE banks with Banestes's own: its account code, the nosso número with its
// two digits, "0" and an amount a day or "1" and a rate a month, the carteira's code, five motives at
// 319 and the received value less the expense.
const LayoutAsbace400 &layout400Banestes()
{
    // One description for header, detail and return reader, built on first use and returned by
    // reference, so writing and reading cannot drift apart.
    static const LayoutAsbace400 l = [] {
        LayoutAsbace400 l;
        l.banco = QStringLiteral("Banestes 400");
        l.numero = QStringLiteral("021");
        l.nome = QStringLiteral("BANESTES");
        l.codigoConta = [](const RIDOzBancoClass &b) { return static_cast<const RIDOzBancoBanestes &>(b).CodigoConta400(); };
        l.codigoComDigito = true;
        l.nossoNumero = nossoNumeroBanestes;
        // Must test the same condition as the figure below: "0" goes with an amount for a day, "1"
        // with a monthly rate. Both look at CodigoMoraJuros, whereas the CNAB 240 starts from the
        // text of CodigoMora, so the two layouts depend on different fields of the title.
        l.tipoJuros = [](C c) { return c.titulo->CodigoMoraJuros == cjValorDia ? QStringLiteral("0") : QStringLiteral("1"); };
        l.juros = [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            return t.CodigoMoraJuros == cjValorDia ? TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(t)) : PercentualX100(RIDOzBancoClass::TaxaMoraJurosMes(t)); };
        l.carteira = carteiraArquivoBanestes;
        l.recebidoMenosDespesa = true;
        return l;
    }();
    return l;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoBanestes()
{
    // Assembled once and then constant. The casts to RIDOzBancoBanestes below hold because this
    // function is private to the file and only that class's constructor passes the result on.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoBanestes");
        p.Numero = 21;
        p.Digito = 3;
        p.Nome = QStringLiteral("Banestes");
        p.TamanhoMaximoNossoNum = 8;
        p.TamanhoAgencia = 3;
        p.TamanhoConta = 11;
        p.TamanhoCarteira = 2;
        p.LayoutVersaoArquivo = 40;
        p.LayoutVersaoLote = 40;
        p.CodigosMoraAceitos = QStringLiteral("01239");
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzBancoBanestes &>(b).CalcularCampoASBACE(*t);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // The slip shows the number, a hyphen and both digits; unlike in the files, the hyphen
            // is part of the text.
            return t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            return b.Cedente().Agencia() + u'/' + b.Cedente().Conta();
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("banestes"));
        d->layouts.append(LayoutEscrito(c400, {DetalheAsbace400(layout400Banestes())}, {CabecalhoAsbace400(layout400Banestes())}));
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPBanestes(), segmentoQBanestes(), segmentoRBanestes(), segmentoSBanestes()},
                                         cabecalho240Banestes(), rodape240Banestes());
        // The remittance has four segments, but the return is read from two: T opens a title and U
        // adds to it, which matches the two callbacks of LerRetorno240.
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

// The two digits: modulus 11, weights 2 to 13 from the right, 0 for remainders 0 and 1, the second
// over the number and the first.
RegraDigito regraBanestes()
{
    // Eight or nine digits use the weights 2 to 10 at most, so with the bank's own numbers the
    // range up to 13 does not start over.
    RegraDigito r;
    r.inicial = 2;
    r.final = 13;
    r.porResto = {{0, QStringLiteral("0")}, {1, QStringLiteral("0")}};
    return r;
}

// The way back of especie240Banestes: 2 gives "DM" and 24 "DD". "BDP" is known here alone, for 32;
// other numbers, 0 included, give an empty species.
QString especie240LidaBanestes(int n)
{
    static const char *const lista[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP",
                                        "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD"};
    if (n >= 1 && n <= 24) return QLatin1String(lista[n - 1]);
    return n == 32 ? QStringLiteral("BDP") : QString();
}

// Anything but "1" or "2" becomes pOutras, and the reader then takes the whole document field
// instead of a CPF's or CNPJ's part.
RIDOzPessoa pessoaLidaBanestes(const QString &c)
{
    return c == QLatin1String("1") ? pFisica : c == QLatin1String("2") ? pJuridica : pOutras;
}

}  // namespace

RIDOzBancoBanestes::RIDOzBancoBanestes(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoBanestes()) {}

QString RIDOzBancoBanestes::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    // For "00012345" the first sum is 5x2 + 4x3 + 3x4 + 2x5 + 1x6 = 50, remainder 6. The second
    // digit is calculated over the number with the first digit appended: that digit takes weight 2
    // and the others move up one weight, so the order of the two steps cannot be changed.
    static const RegraDigito r = regraBanestes();
    const QString nn = t.NossoNumero();
    const QString d1 = r.digito(nn);
    return d1 + r.digito(QString(nn + d1));
}

QString RIDOzBancoBanestes::CalcularCampoASBACE(const RIDOzTitulo &t) const
{
    // An empty modalidade stands for "4"; the replacement comes before the size test, so it passes
    // it.
    const QString modalidade = Cedente().Modalidade.isEmpty() ? QStringLiteral("4") : Cedente().Modalidade;
    // The key holds one character of it: a longer one is named, not left to the key's length.
    if (modalidade.size() != 1)
        throw Exception(QStringLiteral("%1: a modalidade \"%2\" do boleto não cabe na chave ASBACE, que leva 1 caractere "
                                       "(vazia: 4)").arg(Nome(), modalidade));
    // The base has to be 8 + 11 + 1 + 3 = 23 digits. left cuts what is too long but fills nothing,
    // so a short number or account gives a short base for the closing function to refuse.
    return FecharChaveASBACE(t.NossoNumero().left(8) + Cedente().Conta().trimmed().left(11) + modalidade + QStringLiteral("021"), Nome());
}

// The same key in groups, for showing; the barcode takes the plain one.
QString RIDOzBancoBanestes::GetASBACE(const RIDOzTitulo &t) const { return AgruparChaveASBACE(CalcularCampoASBACE(t)); }

QString RIDOzBancoBanestes::CodigoConta400() const
{
    // Skips the first character and appends the digit: account "00001234567" with digit "8" gives
    // "0001234567" and "8", eleven digits in all. The trim comes first, otherwise a leading space
    // would be the character skipped.
    return OnlyNumber(Cedente().Conta().trimmed().mid(1, 11) + Cedente().ContaDigito.trimmed());
}

// "11" becomes "1", "13" becomes "3", and 1 to 9 stay as they are, "03" giving "3". 10, 12,
// numbers from 14 up, zero and text have no code; the empty answer is the signal on which the
// remittance refuses the title.
QString RIDOzBancoBanestes::CodigoCarteira(const QString &carteira)
{
    bool ok = false;
    const int n = carteira.trimmed().toInt(&ok);
    if (!ok || n < 1) return {};
    if (n == 11) return QStringLiteral("1");
    if (n == 13) return QStringLiteral("3");
    return n <= 9 ? QString::number(n) : QString();
}

QString RIDOzBancoBanestes::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return DescricaoMotivo(Tabela(), tipo, codigo);
}

// Works in a fixed order: file header, comparison with the configured cedente, the test that this
// is a return, and then the titles. The first failure throws, so no title is read from a file that
// belongs to another account or is a remittance.
void RIDOzBancoBanestes::LerRetorno240(LeituraRetorno &leitura) const
{
    const RIDOzBoleto &b = Boleto();
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const QString header = leitura.Linhas().value(0);
    // The document fills positions 19 to 32 from the right: a CNPJ takes all 14, a CPF the last
    // 11, which start at 22.
    ca.CNPJCPF = header.mid(17, 1) == QLatin1String("1") ? header.mid(21, 11) : header.mid(18, 14);
    ca.Conta = QString::number(LeituraRetorno::Inteiro(header.mid(58, 12)));
    // the header has no agency, convênio or account digit: the configured ones stay
    ca.Agencia = Cedente().Agencia();
    ca.AgenciaDigito = Cedente().AgenciaDigito;
    ca.ContaDigito = Cedente().ContaDigito;
    ca.Convenio = Cedente().Convenio;
    // With LeCedenteRetorno set, the file's cedente is accepted as it is and the comparison left
    // out. Otherwise document and account are compared as numbers, so leading zeros do not matter:
    // "000000012345" equals "12345". A long long has room for the 14 digits of a CNPJ.
    if (!b.LeCedenteRetorno) {
        if (OnlyNumber(ca.CNPJCPF).toLongLong() != OnlyNumber(Cedente().CNPJCPF()).toLongLong())
            throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido."));
        if (OnlyNumber(header.mid(58, 12)).toLongLong() != OnlyNumber(Cedente().Conta()).toLongLong())
            throw Exception(QStringLiteral("Conta do arquivo inválida."));
    }
    // A remittance (its batch header with "R") is not read as a return.
    const LinhasRetorno &linhas = leitura.Linhas();
    // Starts after the file header. The size is tested first, since at() needs the characters to
    // exist; index 7 is the record type and index 8 the letter of the operation. LinhaAtual counts
    // from 1 and is set before the throw, so it points at the refused line.
    for (int i = 1; i < linhas.size(); ++i)
        if (linhas[i].size() == 240 && linhas[i].at(7) == u'1' && linhas[i].at(8) != u'T') {
            leitura.LinhaAtual = i + 1;
            throw Exception(b.NomeArqRetorno + QStringLiteral(" não é um arquivo de retorno."));
        }

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Positions count from 1. The nosso número is read with eight digits, from 38 to 45, and so
    // without the two verifying digits that segment P writes after them. The list is built once
    // and its setters capture nothing.
    static const QList<CampoRetorno> camposT = {
        {38, 8, L::Texto, false, [](T &t, const V &v, R &l) { t.setNossoNumeroComLargura(v.texto, l.TamanhoNossoNumero); }},
        {58, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {59, 15, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {74, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {106, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {199, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {149, 40, L::Texto, false, [](T &t, const V &v, R &) { t.Sacado().NomeSacado = v.texto; }},
        {222, 2, L::Inteiro, false, [](T &t, const V &v, R &) { t.EspecieDoc = especie240LidaBanestes(v.inteiro); }},
    };
    static const QList<CampoRetorno> camposU = CamposSegmentoU240();
    const LayoutBanco &l = *Layout(c240);
    LerSegmentos240(leitura, l.seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(camposT, linha, t, leitura);
            // The person type has to be known before the document, because it decides where the
            // document starts.
            t.Sacado().Pessoa = pessoaLidaBanestes(linha.mid(132, 1));
            // The field runs from 134 to 148 and is filled from the right: a CPF is its last 11
            // positions, a CNPJ its last 14, and for another type the whole field is kept.
            t.Sacado().CNPJCPF = t.Sacado().Pessoa == pFisica ? linha.mid(137, 11) : t.Sacado().Pessoa == pJuridica ? linha.mid(134, 14) : linha.mid(133, 15).trimmed();
            // Comes before the motives: their texts are looked up by the title's occurrence type.
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            // four motives: 222-223 hold the species
            for (int p = 213; p <= 219; p += 2) {
                const QString m = linha.mid(p, 2);
                if (m.trimmed().isEmpty()) continue;
                t.MotivoRejeicaoComando.append(m);
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, LeituraRetorno::Inteiro(m)));
            }
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(camposU, linha, t, leitura); });
}

// Uses the description the remittance is declared from, so positions and the bank's own
// differences come from one place.
void RIDOzBancoBanestes::LerRetorno400(LeituraRetorno &leitura) const { LerRetornoAsbace400(*this, leitura, layout400Banestes()); }

// Ties cobBanestes to a factory that builds a new object for the owner it receives.
void RegistrarBancoBanestes()
{
    RegistrarBanco(cobBanestes, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoBanestes>(b); });
}
