/*
 * Describes bank 745 as data: its sizes, its check-digit rule, the text of its barcode free field
 * and the CNAB 240 records it writes. The helper functions each build a group of records as lists
 * of fields, giving a start, a width and usually a small function that reads the value from the
 * record context. declaracaoCitibank joins them into one immutable declaration that all instances
 * of the class share, so title and beneficiary data must come in through the context or the
 * arguments and never be kept in the declaration. A value with no code in the layout throws in
 * some fields and falls back to a default code in others.
 */
#include "banking/banks/bancocitibank.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// A date not later than a default-built TDateTime counts as unset and becomes eight zeros, so the
// field keeps its width. 5 March 2031 becomes "05032031"; in the format, capital MM is the month,
// while mm would be minutes.
QString dataCitibank(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }

// The beneficiary's inscription kind; a kind the layout has no code for refuses the file.
QString inscricaoCitibank(C c)
{
    switch (c.cedente.TipoInscricao()) {
    case pFisica: return QStringLiteral("1");
    case pJuridica: return QStringLiteral("2");
    default: throw ERegistroCnab(QStringLiteral("O tipo de inscrição do beneficiário não tem código no CNAB 240 do banco %1").arg(c.banco.NomeNasMensagens()));
    }
}

// Unlike the inscription kind, a wrong choice here is raised through RecusaTitulo with the
// context, since this field belongs to a title's segment P and not to a header.
QString emissaoCitibank(C c)
{
    switch (c.cedente.ResponEmissao) {
    case tbCliEmite: return QStringLiteral("2");
    case tbBancoEmite: return QStringLiteral("1");
    default: throw RecusaTitulo(c, QStringLiteral("a emissão escolhida não tem código no CNAB 240 do banco %1").arg(c.banco.NomeNasMensagens()));
    }
}

// A payer or guarantor who is neither kind gets "9" instead of stopping the file, in contrast to
// the beneficiary's code.
QString pessoaCitibank(RIDOzPessoa p) { return p == pFisica ? QStringLiteral("1") : p == pJuridica ? QStringLiteral("2") : QStringLiteral("9"); }

// Protest with its days when the protest date comes after the due date; else "3" and no days.
bool protestaCitibank(const RIDOzTitulo &t) { return t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento(); }

// The block is shared by both headers, which differ in the width of the CNPJ/CPF, so each later
// start is computed from cnpj + tamanhoCnpj. With 19 and 14 the code starts at 33 and the name
// fills 73 to 102; with 15 everything after the number moves one place and the name ends at 103.
// The callers continue at 103 and 104, so a width changed here must be matched there.
QList<CampoRegistro> beneficiarioCitibank(int tipo, int cnpj, int tamanhoCnpj)
{
    return {
        Texto(tipo, 1, QStringLiteral("tipo de inscrição"), inscricaoCitibank),
        Numerico(cnpj, tamanhoCnpj, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(cnpj + tamanhoCnpj, 20, QStringLiteral("código do beneficiário"), [](C c) { return c.cedente.CodigoCedente; }),
        Fixo(cnpj + tamanhoCnpj + 20, 5, QStringLiteral("00000")), Brancos(cnpj + tamanhoCnpj + 25, 1),
        Numerico(cnpj + tamanhoCnpj + 26, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Brancos(cnpj + tamanhoCnpj + 38, 2),
        Texto(cnpj + tamanhoCnpj + 40, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
    };
}

QList<RegistroCnab> cabecalhoCitibank()
{
    RegistroCnab a{QStringLiteral("Citibank 240: header de arquivo"), 240, false, {Fixo(1, 8, QStringLiteral("74500000")), Brancos(9, 9)}, {}};
    a.campos += beneficiarioCitibank(18, 19, 14);
    a.campos += QList<CampoRegistro>{
        Fixo(103, 30, QStringLiteral("CITIBANK")), Brancos(133, 10), Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Texto(152, 6, QStringLiteral("hora"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("HHmmss")); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Fixo(164, 8, QStringLiteral("04001600")), Brancos(172, 69),
    };
    // The literal must stay exactly 17 characters, inner and trailing blanks included, because the
    // shared block starts at 18.
    RegistroCnab l{QStringLiteral("Citibank 240: header de lote"), 240, false, {Fixo(1, 17, QStringLiteral("74500011R01  030 "))}, {}};
    l.campos += beneficiarioCitibank(18, 19, 15);
    l.campos += QList<CampoRegistro>{
        Brancos(104, 80), Fixo(184, 8, QStringLiteral("00000000")),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Zeros(200, 8), Brancos(208, 33),
    };
    return {a, l};
}

// The fields run without a gap from 18 to 240, each start being the previous start plus its width,
// so changing one width means moving all those after it. The 12 places at 38 hold the 11 of the
// nosso número plus its check digit.
RegistroCnab segmentoPCitibank()
{
    RegistroCnab r{QStringLiteral("Citibank 240: segmento P"), 240, false, InicioSegmento240(QStringLiteral("74500013"), QStringLiteral("P")), {}};
    r.campos += QList<CampoRegistro>{
        Fixo(18, 5, QStringLiteral("00000")), Brancos(23, 1),
        Numerico(24, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Brancos(36, 2),
        Texto(38, 12, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero() + c.banco.CalcularDigitoVerificador(*c.titulo); }),
        Brancos(50, 8),
        Texto(58, 1, QStringLiteral("modalidade"), [](C c) { return c.cedente.Modalidade.left(1); }),
        Fixo(59, 1, QStringLiteral("1")), Brancos(60, 1),
        Texto(61, 1, QStringLiteral("emissão"), emissaoCitibank), Brancos(62, 1),
        Texto(63, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Brancos(73, 5),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return dataCitibank(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Zeros(101, 5), Brancos(106, 1),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) {
            // Trimming and upper-casing make " dmi " count as DMI and give "03"; any other kind,
            // an empty one included, gives "99".
            const QString e = c.titulo->EspecieDoc.trimmed().toUpper();
            return e == QLatin1String("DM") || e == QLatin1String("DMI") ? QStringLiteral("03") : QStringLiteral("99"); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return dataCitibank(c.titulo->DataDocumento); }),
        Fixo(118, 9, QStringLiteral("100000000")),
        // code "1" at 118: the amount of a day of delay
        Numerico(127, 15, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Fixo(142, 1, QStringLiteral("1")),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            // The discount holds until the due date itself. Without a positive discount the date
            // is eight zeros, while the "1" at 142 is written in both cases.
            return c.titulo->ValorDesconto > Currency() ? dataCitibank(c.titulo->Vencimento()) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) { return protestaCitibank(*c.titulo) ? QStringLiteral("1") : QStringLiteral("3"); }),
        // the days of a protest after the due date, refused when they do not fit in two digits
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) {
            // Uses the same test as the code at 221, so the two fields cannot disagree: due on the
            // 10th with protest on the 15th gives "1" and 5 days, while protest on the due date
            // itself gives "3" and 0.
            return QString::number(protestaCitibank(*c.titulo) ? DiasEntre(c.titulo->Vencimento(), c.titulo->DataProtesto()) : 0); }, true),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // The comparison is strict, so an unset date, or one on or before the due date, gives
            // "2".
            return t.DataBaixa > TDateTime() && t.DataBaixa > t.Vencimento() ? QStringLiteral("1") : QStringLiteral("2"); }),
        Brancos(225, 3), Fixo(228, 2, QStringLiteral("09")), Zeros(230, 10), Brancos(240, 1),
    };
    return r;
}

RegistroCnab segmentoQCitibank()
{
    RegistroCnab r{QStringLiteral("Citibank 240: segmento Q"), 240, false, InicioSegmento240(QStringLiteral("74500013"), QStringLiteral("Q")), {}};
    // The payer and guarantor fields reach position 209, and the two fields added next complete
    // the record to 240.
    r.campos += RIDOzBancoCitiBank::PagadorAvalistaQ240();
    r.campos += QList<CampoRegistro>{Fixo(210, 9, QStringLiteral("000000000")), Brancos(219, 22)};
    return r;
}

QList<RegistroCnab> rodapeCitibank()
{
    RegistroCnab l{QStringLiteral("Citibank 240: trailer de lote"), 240, false, InicioTrailerLote240(QStringLiteral("74500015")), {}};
    l.campos += QList<CampoRegistro>{Zeros(47, 69), Brancos(116, 125)};
    RegistroCnab a{QStringLiteral("Citibank 240: trailer de arquivo"), 240, false, InicioTrailerArquivo240(QStringLiteral("74599999")), {}};
    a.campos += QList<CampoRegistro>{Zeros(30, 6), Brancos(36, 205)};
    // The batch trailer goes before the file trailer, the reverse of the headers, because the
    // batch is nested inside the file.
    return {l, a};
}

std::shared_ptr<const DeclaracaoBanco> declaracaoCitibank()
{
    // The lambda runs on the first call only, and C++ makes that initialisation thread-safe; later
    // calls return the same pointer.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoCitiBank");
        p.Numero = 745;
        p.Digito = 5;
        p.Nome = QStringLiteral("CITIBANK");
        p.TamanhoMaximoNossoNum = 11;
        p.TamanhoAgencia = 5;
        p.TamanhoConta = 12;
        p.TamanhoCarteira = 3;
        RegraDigito r;
        r.inicial = 2;
        r.final = 9;
        // Remainders 0 and 1 are mapped to the digit "0" explicitly.
        r.porResto = {{0, QStringLiteral("0")}, {1, QStringLiteral("0")}};
        d->digitoNossoNumero = r;
        d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->NossoNumero(); };
        // The free field of a barcode has 25 digits: 1 for the fixed "3", 3 of carteira, 9 of
        // account, 11 of nosso número and 1 check digit. mid(1, 9) drops the first character of
        // account plus digit, so account "012345678" with digit "9" gives "123456789". A shorter
        // account or nosso número is not padded here and would shorten the result.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            return QStringLiteral("3") + FormatarCampo(OnlyNumber(t->Carteira()), 3, FormatoCampo::Zeros) +
                   (OnlyNumber(c.Conta()) + c.ContaDigito).mid(1, 9) + t->NossoNumero() + b.CalcularDigitoVerificador(*t);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            // An empty digit leaves out its hyphen too: agency "0001" without a digit and account
            // "12345" with digit "6" give "0001/12345-6".
            const auto comDigito = [](const QString &s, const QString &dv) { return dv.trimmed().isEmpty() ? s : s + u'-' + dv; };
            return comDigito(c.Agencia().right(5), c.AgenciaDigito) + u'/' + comDigito(c.Conta(), c.ContaDigito);
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("febraban"));
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPCitibank(), segmentoQCitibank()}, cabecalhoCitibank(), rodapeCitibank());
        // Returns are read from segments T and U, not from the P and Q written above. The selector
        // has to be set before the append, which stores a copy of the layout.
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoCitiBank::RIDOzBancoCitiBank(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoCitibank()) {}

QList<CampoRegistro> RIDOzBancoCitiBank::PagadorAvalistaQ240()
{
    QList<CampoRegistro> campos = CamposPagadorQ240([](C c) { return pessoaCitibank(c.titulo->Sacado().Pessoa); });
    // Replaces the field that starts at 74 in place, keeping its position in the list, so that
    // street and house number share its 40 characters: "Rua A" and "10" become "Rua A, 10", and a
    // blank number leaves the street alone.
    for (CampoRegistro &f : campos)
        if (f.inicio == 74)
            f = Texto(74, 40, QStringLiteral("endereço"), [](C c) {
                const RIDOzSacado &s = c.titulo->Sacado();
                return (s.Numero.trimmed().isEmpty() ? s.Logradouro : s.Logradouro + QStringLiteral(", ") + s.Numero).trimmed(); });
    campos += QList<CampoRegistro>{
        Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) {
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            // A guarantor whose document is empty or all zeros converts to 0 and is marked "0",
            // meaning none, whatever kind of person is set.
            return OnlyNumber(a.CNPJCPF).toLongLong() == 0 ? QStringLiteral("0") : pessoaCitibank(a.Pessoa); }),
        CampoRegistro{155, 15, FormatoCampo::ZerosDireita, QStringLiteral("CNPJ/CPF do avalista"),
                      [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, {}, false},
        Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
    };
    return campos;
}

void RIDOzBancoCitiBank::LerRetorno400(LeituraRetorno &) const
{
    // Every call throws before touching the reading state, so for this bank only the 240 layout is
    // declared.
    throw Exception(QStringLiteral("Retorno CNAB 400 não disponível para o %1").arg(NomeNasMensagens()));
}

void RegistrarBancoCitiBank()
{
    // Stores a factory, not an instance: each call builds a new object for the given owner, and
    // the declaration is built with the first of them.
    RegistrarBanco(cobCitiBank, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoCitiBank>(b); });
}
