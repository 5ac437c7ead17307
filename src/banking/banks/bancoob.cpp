/*
 * Declares Sicoob's rules for slips and remittances in CNAB 400 and 240 and reads both return
 * formats. A single const declaration, built on first use, holds the profile, the check-digit
 * weights, the barcode's free field, the slip texts and the two layouts; its lambdas get title and
 * beneficiary when they run. Both return readers work in the same order: recognise the header,
 * fill leitura.Cedente, compare it with the configured beneficiary unless LeCedenteRetorno is set,
 * then read the titles. CNAB 400 uses a column table, while CNAB 240 walks the segments and
 * attaches U and W to the latest T.
 */
#include "banking/banks/bancoob.h"

#include "banking/banks/comum.h"
#include "banking/banks/retornobanco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

QString zerosOb(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }

// The one place where number and digit are joined; the CNAB 400 detail, segment P and the
// barcode's free field all use it, so they carry the same digit.
QString nossoNumeroComDigitoOb(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    return t.NossoNumero() + b.CalcularDigitoVerificador(t);
}

// A rate with four decimal places (2.5 -> 25000).
QString quatroCasasOb(Decimal v)
{
    // Rounds to a whole number before the conversion, so a fifth decimal place is rounded. The
    // fields that use it have six positions, which hold rates up to 99.9999.
    return QString::number(static_cast<qlonglong>((v * Decimal::fromInt(10000)).roundTo(0).wholeUnits()));
}

// Shared by the CNAB 400 detail and the four CNAB 240 segments, so both formats send the same code
// for an occurrence.
QString comandoRemessaOb(const ContextoRegistro &c)
{
    return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo);
}

// These codes are for CNAB 400 only; especie240Ob numbers the kinds differently, "DM" being "01"
// here and "02" there. Blanks around the kind are ignored, and a kind not in the table is returned
// as given.
QString especieOb(const QString &e)
{
    static const QHash<QString, QString> codigos = {
        {QStringLiteral("DM"), QStringLiteral("01")}, {QStringLiteral("NP"), QStringLiteral("02")}, {QStringLiteral("NS"), QStringLiteral("03")},
        {QStringLiteral("CS"), QStringLiteral("04")}, {QStringLiteral("ND"), QStringLiteral("11")}, {QStringLiteral("DS"), QStringLiteral("12")},
    };
    return codigos.value(e.trimmed(), e);
}

// Lines are trimmed and joined with nothing between them, so "PAGAR ATE" and "VENCIMENTO" read
// "PAGAR ATEVENCIMENTO". The second trim removes a blank left at the end by the cut at 40
// characters.
QString mensagemOb(const QStringList &linhas)
{
    QString m;
    for (const QString &l : linhas) m += l.trimmed();
    return m.left(40).trimmed();
}

RegistroCnab registroOb(const QString &nome, QList<CampoRegistro> campos)
{
    return RegistroCnab{nome, 400, true, std::move(campos), {}};
}

QList<RegistroCnab> cabecalho400Ob()
{
    // Fields have a 1-based start and a width and must cover columns 1 to 400 exactly. The width
    // counts characters, not bytes: "COBRANÇA" fills its eight columns although its UTF-8 form has
    // nine bytes, hence fromUtf8. The line number is fixed at 000001 because the header opens the
    // file.
    return {registroOb(QStringLiteral("Sicoob 400: header"), {
        Fixo(1, 11, QStringLiteral("01REMESSA01")),
        Fixo(12, 8, QString::fromUtf8("COBRANÇA")),
        Brancos(20, 7),
        CampoRegistro{27, 4, FormatoCampo::Direita, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }, {}, false},
        CampoRegistro{31, 1, FormatoCampo::Direita, QStringLiteral("dígito da agência"), [](const ContextoRegistro &c) { return c.cedente.AgenciaDigito; }, {}, false},
        Numerico(32, 9, QStringLiteral("código do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.CodigoCedente.trimmed(); }),
        Brancos(41, 6),
        CampoRegistro{47, 30, FormatoCampo::Direita, QStringLiteral("nome do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.Nome; }, {}, false},
        Fixo(77, 18, QStringLiteral("756BANCOOBCED")),
        Texto(95, 6, QStringLiteral("data"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyy")); }),
        Numerico(101, 7, QStringLiteral("número da remessa"), [](const ContextoRegistro &c) { return QString::number(c.numeroRemessa); }, true),
        Brancos(108, 287),
        Fixo(395, 6, QStringLiteral("000001")),
    })};
}

QList<RegistroCnab> detalhe400Ob()
{
    // Makes an amount field from a getter. f is copied into the source, which outlives this
    // function inside the static declaration.
    const auto centavos = [](const QString &nome, int inicio, int tamanho, std::function<Currency(const RIDOzTitulo &)> f) {
        return Numerico(inicio, tamanho, nome, [f](const ContextoRegistro &c) { return TextoCentavos(f(*c.titulo)); }, true);
    };
    // Columns must again add up to 400. The nosso número with its digit has eight characters in a
    // twelve-column field, so the number lands on columns 67 to 73 and the digit on 74;
    // LerRetorno400 reads columns 67 to 73 back. The account goes out as its last eight digits,
    // which is also how the reader compares it. An instalment below 1 is sent as 1.
    return {registroOb(QStringLiteral("Sicoob 400: título (tipo 1)"), {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 2, QStringLiteral("tipo de inscrição"), [](const ContextoRegistro &c) {
            // Whatever is not an individual is sent as a company.
            return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        CampoRegistro{4, 14, FormatoCampo::Direita, QStringLiteral("CNPJ/CPF"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.CNPJCPF()); }, {}, false},
        Numerico(18, 4, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }),
        Numerico(22, 1, QStringLiteral("dígito da agência"), [](const ContextoRegistro &c) { return c.cedente.AgenciaDigito; }),
        Numerico(23, 8, QStringLiteral("conta"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Conta()).right(8); }),
        CampoRegistro{31, 1, FormatoCampo::Direita, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return c.cedente.ContaDigito; }, {}, false},
        Fixo(32, 6, QStringLiteral("000000")),
        Texto(38, 25, QStringLiteral("seu número"), [](const ContextoRegistro &c) { return c.titulo->SeuNumero.trimmed(); }),
        Numerico(63, 12, QStringLiteral("nosso número"), [](const ContextoRegistro &c) { return nossoNumeroComDigitoOb(c.banco, *c.titulo); }, true),
        Numerico(75, 2, QStringLiteral("parcela"), [](const ContextoRegistro &c) { return QString::number(std::max(1, c.titulo->Parcela())); }, true),
        Fixo(77, 2, QStringLiteral("00")),
        Brancos(79, 7),
        Fixo(86, 16, QStringLiteral("0000000000000000")),
        Brancos(102, 4),
        Texto(106, 1, QStringLiteral("emissão"), [](const ContextoRegistro &c) {
            // This format tells apart only who issues: the client is "2" and the other settings
            // are "1". Segment P of CNAB 240 has separate codes for reissuing.
            return c.cedente.ResponEmissao == tbCliEmite ? QStringLiteral("2") : QStringLiteral("1"); }),
        Numerico(107, 2, QStringLiteral("modalidade"), [](const ContextoRegistro &c) { return c.cedente.Modalidade.trimmed(); }),
        Texto(109, 2, QStringLiteral("comando"), comandoRemessaOb),
        Texto(111, 10, QStringLiteral("número do documento"), [](const ContextoRegistro &c) { return c.titulo->NumeroDocumento.trimmed(); }),
        Texto(121, 6, QStringLiteral("vencimento"), [](const ContextoRegistro &c) { return c.titulo->Vencimento().toString(QStringLiteral("ddMMyy")); }),
        centavos(QStringLiteral("valor"), 127, 13, [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        Fixo(140, 3, QStringLiteral("756")),
        Numerico(143, 4, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }),
        CampoRegistro{147, 1, FormatoCampo::Direita, QStringLiteral("dígito da agência"), [](const ContextoRegistro &c) { return c.cedente.AgenciaDigito; }, {}, false},
        Texto(148, 2, QStringLiteral("espécie"), [](const ContextoRegistro &c) { return especieOb(c.titulo->EspecieDoc); }),
        Texto(150, 1, QStringLiteral("aceite"), [](const ContextoRegistro &c) { return c.titulo->Aceite == atSim ? QStringLiteral("1") : QStringLiteral("0"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](const ContextoRegistro &c) { return c.titulo->DataDocumento.toString(QStringLiteral("ddMMyy")); }),
        Numerico(157, 2, QStringLiteral("instrução 1"), [](const ContextoRegistro &c) { return c.titulo->Instrucao1.trimmed(); }),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](const ContextoRegistro &c) { return c.titulo->Instrucao2.trimmed(); }),
        Numerico(161, 6, QStringLiteral("juros"), [](const ContextoRegistro &c) { return quatroCasasOb(Decimal::fromCurrency(c.titulo->ValorMoraJuros)); }, true),
        Numerico(167, 6, QStringLiteral("multa"), [](const ContextoRegistro &c) { return quatroCasasOb(c.titulo->PercentualMulta); }, true),
        Texto(173, 1, QStringLiteral("distribuição"), [](const ContextoRegistro &c) {
            return c.titulo->CarteiraEnvio == tceCedente ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(174, 6, QStringLiteral("data do desconto"), [](const ContextoRegistro &c) {
            // An unset date must become zeros here, because formatting it would not produce six
            // digits that mean "no discount".
            return c.titulo->DataDesconto.isZero() ? QStringLiteral("000000") : c.titulo->DataDesconto.toString(QStringLiteral("ddMMyy")); }),
        centavos(QStringLiteral("desconto"), 180, 13, [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        Fixo(193, 1, QStringLiteral("9")),
        Zeros(194, 25),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](const ContextoRegistro &c) {
            // The type comes from Pessoa, with "99" for anyone neither individual nor company;
            // segment Q goes by the length of the document instead.
            const int p = c.titulo->Sacado().Pessoa;
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }),
        Texto(235, 40, QStringLiteral("pagador"), [](const ContextoRegistro &c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 37, QStringLiteral("endereço"), [](const ContextoRegistro &c) {
            return c.titulo->Sacado().Logradouro + u' ' + c.titulo->Sacado().Numero; }),
        Texto(312, 15, QStringLiteral("bairro"), [](const ContextoRegistro &c) { return c.titulo->Sacado().Bairro; }),
        Texto(327, 8, QStringLiteral("CEP"), [](const ContextoRegistro &c) { return c.titulo->Sacado().CEP; }),
        Texto(335, 15, QStringLiteral("cidade"), [](const ContextoRegistro &c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](const ContextoRegistro &c) { return c.titulo->Sacado().UF; }),
        Texto(352, 40, QStringLiteral("mensagem"), [](const ContextoRegistro &c) { return mensagemOb(c.titulo->Mensagem); }),
        Numerico(392, 2, QStringLiteral("dias de protesto"), [](const ContextoRegistro &c) { return QString::number(c.titulo->DiasDeProtesto()); }, true),
        Brancos(394, 1),
        Numerico(395, 6, QStringLiteral("sequência"), [](const ContextoRegistro &c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    })};
}

QList<RegistroCnab> rodape400Ob()
{
    // Draws its number from the same ProximaLinha as the details, so it continues their count and
    // has to be written after them.
    return {registroOb(QStringLiteral("Sicoob 400: trailer"), {
        Fixo(1, 1, QStringLiteral("9")),
        Brancos(2, 393),
        Numerico(395, 6, QStringLiteral("sequência"), [](const ContextoRegistro &c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    })};
}

// ---------------------------------------------------------------------------------------------------
// CNAB 240

QString data8Ob(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }
// For single-position digits: an empty one becomes "0", and a longer text is cut to its first
// character so that the columns behind it stay in place.
QString primeiroOuZeroOb(const QString &s) { return s.isEmpty() ? QStringLiteral("0") : s.left(1); }
// One position in CNAB 240, where the CNAB 400 detail writes "01" or "02" in two.
QString inscricaoOb(const RIDOzCedente &c) { return c.TipoInscricao() == pFisica ? QStringLiteral("1") : QStringLiteral("2"); }

// The CNAB 240 counterpart of registroOb: the fields passed in must cover 240 columns.
RegistroCnab registro240Ob(const QString &nome, QList<CampoRegistro> campos)
{
    return RegistroCnab{nome, 240, true, std::move(campos), {}};
}

QList<RegistroCnab> cabecalho240Ob()
{
    // Shared by both headers. The clock is read when a record is written, not when the layout is
    // declared, which matters because the declaration lives as long as the program.
    const FonteCampo data = [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); };
    // The file header comes first, then the lot header, and each covers columns 1 to 240. They
    // look alike but are not aligned: the document has 14 positions in the first and 15 in the
    // second, so the agency starts at 54 in one and at 55 in the other. The layout versions come
    // from the profile, 81 for the file and 40 for the lot, and should be changed there.
    return {
        registro240Ob(QStringLiteral("Sicoob 240: header de arquivo"), {
            Fixo(1, 8, QStringLiteral("75600000")), Brancos(9, 9),
            Texto(18, 1, QStringLiteral("tipo de inscrição"), [](const ContextoRegistro &c) { return inscricaoOb(c.cedente); }),
            Numerico(19, 14, QStringLiteral("CNPJ/CPF"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.CNPJCPF()); }),
            Texto(33, 20, QStringLiteral("convênio"), [](const ContextoRegistro &c) { return c.cedente.Convenio; }),
            Fixo(53, 1, QStringLiteral("0")),
            Numerico(54, 4, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }),
            Texto(58, 1, QStringLiteral("dígito da agência"), [](const ContextoRegistro &c) { return primeiroOuZeroOb(c.cedente.AgenciaDigito); }),
            Numerico(59, 12, QStringLiteral("conta"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Conta()); }),
            Texto(71, 1, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return primeiroOuZeroOb(c.cedente.ContaDigito); }),
            Texto(72, 1, QStringLiteral("dígito agência/conta"), [](const ContextoRegistro &c) { return primeiroOuZeroOb(c.cedente.DigitoVerificadorAgenciaConta); }),
            Texto(73, 30, QStringLiteral("nome do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.Nome; }),
            Fixo(103, 30, QStringLiteral("SICOOB")), Brancos(133, 10), Fixo(143, 1, QStringLiteral("1")),
            Texto(144, 8, QStringLiteral("data"), data),
            Texto(152, 6, QStringLiteral("hora"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("HHmmss")); }),
            Numerico(158, 6, QStringLiteral("número da remessa"), [](const ContextoRegistro &c) { return QString::number(c.numeroRemessa); }, true),
            Numerico(164, 3, QStringLiteral("versão do layout"), [](const ContextoRegistro &c) { return QString::number(c.banco.Perfil().LayoutVersaoArquivo); }, true),
            Fixo(167, 5, QStringLiteral("00000")), Brancos(172, 69),
        }),
        registro240Ob(QStringLiteral("Sicoob 240: header de lote"), {
            Fixo(1, 13, QStringLiteral("75600011R01  ")),
            Numerico(14, 3, QStringLiteral("versão do lote"), [](const ContextoRegistro &c) { return QString::number(c.banco.Perfil().LayoutVersaoLote); }, true),
            Brancos(17, 1),
            Texto(18, 1, QStringLiteral("tipo de inscrição"), [](const ContextoRegistro &c) { return inscricaoOb(c.cedente); }),
            Numerico(19, 15, QStringLiteral("CNPJ/CPF"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.CNPJCPF()); }),
            Brancos(34, 20), Fixo(54, 1, QStringLiteral("0")),
            Numerico(55, 4, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }),
            Numerico(59, 1, QStringLiteral("dígito da agência"), [](const ContextoRegistro &c) { return c.cedente.AgenciaDigito; }),
            Numerico(60, 12, QStringLiteral("conta"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Conta()); }),
            Numerico(72, 1, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return c.cedente.ContaDigito; }),
            Brancos(73, 1),
            Texto(74, 30, QStringLiteral("nome do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.Nome; }),
            Brancos(104, 80),
            Numerico(184, 8, QStringLiteral("número da remessa"), [](const ContextoRegistro &c) { return QString::number(c.numeroRemessa); }, true),
            Texto(192, 8, QStringLiteral("data"), data),
            Fixo(200, 8, QStringLiteral("00000000")), Brancos(208, 33),
        }),
    };
}

QString especie240Ob(const QString &e)
{
    // The code is the position in this list, counted from 1: "DM" has index 1 and gives "02", "DD"
    // has index 23 and gives "24". Inserting or removing a kind in the middle renumbers those
    // after it, so a kind may only be appended if its code is the next number.
    static const QStringList ordem = {QStringLiteral("CH"), QStringLiteral("DM"), QStringLiteral("DMI"), QStringLiteral("DS"), QStringLiteral("DSI"),
                                      QStringLiteral("DR"), QStringLiteral("LC"), QStringLiteral("NCC"), QStringLiteral("NCE"), QStringLiteral("NCI"),
                                      QStringLiteral("NCR"), QStringLiteral("NP"), QStringLiteral("NPR"), QStringLiteral("TM"), QStringLiteral("TS"),
                                      QStringLiteral("NS"), QStringLiteral("RC"), QStringLiteral("FAT"), QStringLiteral("ND"), QStringLiteral("AP"),
                                      QStringLiteral("ME"), QStringLiteral("PC"), QStringLiteral("NF"), QStringLiteral("DD")};
    // Its code lies outside the run of the list and is therefore handled apart.
    if (e == QLatin1String("BDP")) return QStringLiteral("32");
    const int i = static_cast<int>(ordem.indexOf(e));
    // An unknown kind is sent as "99". The match is exact, so blanks or lower case also lead
    // there.
    return i < 0 ? QStringLiteral("99") : QString::number(i + 1).rightJustified(2, u'0');
}

// The interest code the title's data call for (the title itself is not changed).
QString codigoMora240Ob(const RIDOzTitulo &t)
{
    // Without a positive interest amount the answer is "0", whatever code the title carries. After
    // that the title's own code wins, cut to one character, and only when it is empty does
    // CodigoMoraJuros decide: "1" for an amount per day, "2" for a monthly rate. Segment P calls
    // this twice, for the code and to decide whether the amount is written.
    if (!(t.ValorMoraJuros > Currency())) return QStringLiteral("0");
    if (!t.CodigoMora().isEmpty()) return t.CodigoMora().left(1);
    if (t.CodigoMoraJuros == cjValorDia) return QStringLiteral("1");
    if (t.CodigoMoraJuros == cjTaxaMensal) return QStringLiteral("2");
    return QStringLiteral("0");
}

QString protesto240Ob(const RIDOzTitulo &t)
{
    QString codigo;
    // An explicit CodigoNegativacao takes precedence; for other values the kind of days chooses
    // between working days "2" and running days "1".
    switch (t.CodigoNegativacao) {
    case cnProtestarCorrido: codigo = QStringLiteral("1"); break;
    case cnProtestarUteis: codigo = QStringLiteral("2"); break;
    case cnNegativar: codigo = QStringLiteral("8"); break;
    default: codigo = t.TipoDiasProtesto() == diUteis ? QStringLiteral("2") : QStringLiteral("1");
    }
    // Code "8" counts the days of the negative listing and the other two the days of protest, so
    // the code has to be settled first.
    const int dias = codigo == QLatin1String("8") ? t.DiasDeNegativacao() : t.DiasDeProtesto();
    // No term means code "3" with "00" days, whatever code was chosen above.
    if (dias <= 0) return QStringLiteral("300");
    // Three positions hold one code and two digits of days. A term of 100 would give four
    // characters, so the title is named in an exception instead of sending a shortened term.
    if (dias > 99)
        throw ERegistroCnab(QStringLiteral("%1: o prazo de %2 dias não cabe nas 2 posições da instrução")
                                .arg(IdentificarTitulo(&t, t.VIRaBoleto()->ListadeBoletos().IndexOf(&t))).arg(dias));
    // Five running days give "1" + "05" = "105".
    return codigo + QString::number(dias).rightJustified(2, u'0');
}

QString mensagemCorridaOb(const RIDOzTitulo &t, int parte)
{
    // The message lines are joined without separators, line breaks are removed, and the result is
    // cut by position: part 0 is characters 1 to 40, part 1 is 41 to 80. A break can therefore
    // fall inside a word. mid() past the end gives an empty text, so a short message leaves its
    // later parts blank.
    QString texto = t.Mensagem.join(QString());
    texto.remove(u'\r').remove(u'\n');
    return texto.mid(40 * parte, 40);
}

QList<RegistroCnab> segmentos240Ob()
{
    // Builds columns 1 to 17, common to the four segments, as a new list on each call so that a
    // segment can append its own fields. The sequence number is drawn when the segment is written.
    // Record type "3" lands on column 8 and the letter on column 14, the positions that
    // LerRetorno240 tests too.
    const auto inicio = [](const QString &letra) {
        return QList<CampoRegistro>{Fixo(1, 8, QStringLiteral("75600013")),
                                    Numerico(9, 5, QStringLiteral("sequência no lote"), [](const ContextoRegistro &c) {
                                        return QString::number(c.execucao.ProximoSequencial()); }, true),
                                    Fixo(14, 2, letra + u' '), Texto(16, 2, QStringLiteral("comando"), comandoRemessaOb)};
    };
    // A fifteen-column amount whose source gives an empty text for zero or a negative value and
    // the centavos otherwise; the field's formatting decides what fills an empty text.
    const auto centavos15 = [](int inicio, const QString &nome, std::function<Currency(const RIDOzTitulo &)> f) {
        return Numerico(inicio, 15, nome, [f](const ContextoRegistro &c) {
            const Currency v = f(*c.titulo);
            return v > Currency() ? TextoCentavos(v) : QString(); }, true);
    };
    // Segment P carries the title itself: account, nosso número, value, dates, interest, first
    // discount and protest. The appended fields go from column 18 to 240 without a gap, and the
    // column numbers are written by hand, so a changed width has to be carried through to the
    // fields after it.
    QList<CampoRegistro> p = inicio(QStringLiteral("P"));
    p << Fixo(18, 1, QStringLiteral("0"))
      << Numerico(19, 4, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); })
      << Numerico(23, 1, QStringLiteral("dígito da agência"), [](const ContextoRegistro &c) { return c.cedente.AgenciaDigito; })
      << Numerico(24, 12, QStringLiteral("conta"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Conta()); })
      << Numerico(36, 1, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return c.cedente.ContaDigito; })
      << Brancos(37, 1)
      << Numerico(38, 10, QStringLiteral("nosso número"), [](const ContextoRegistro &c) {
             // A number that is zero is sent as it stands, without a check digit; any other number
             // is followed by its digit.
             const QString nn = c.titulo->NossoNumero();
             return OnlyNumber(nn).toLongLong() == 0 ? nn : nossoNumeroComDigitoOb(c.banco, *c.titulo); }, true)
      << Numerico(48, 2, QStringLiteral("parcela"), [](const ContextoRegistro &c) { return QString::number(std::max(1, c.titulo->Parcela())); }, true)
      << Numerico(50, 2, QStringLiteral("modalidade"), [](const ContextoRegistro &c) {
             // An empty modality becomes "02" in this segment. The CNAB 400 detail and the barcode
             // use the setting without that default.
             const QString m = c.cedente.Modalidade.trimmed();
             return m.isEmpty() ? QStringLiteral("02") : m; })
      << Fixo(52, 1, QStringLiteral("4")) << Brancos(53, 5)
      << Texto(58, 1, QStringLiteral("carteira"), [](const ContextoRegistro &c) { return c.titulo->Carteira(); })
      << Fixo(59, 2, QStringLiteral("0 "))
      << Texto(61, 1, QStringLiteral("emissão"), [](const ContextoRegistro &c) {
             // The client issuing the slip has no case of its own and falls under the default,
             // "2".
             switch (c.cedente.ResponEmissao) {
             case tbBancoEmite: return QStringLiteral("1");
             case tbBancoReemite: return QStringLiteral("3");
             case tbBancoNaoReemite: return QStringLiteral("4");
             default: return QStringLiteral("2");
             } })
      << Texto(62, 1, QStringLiteral("distribuição"), [](const ContextoRegistro &c) {
             return c.titulo->CarteiraEnvio == tceCedente ? QStringLiteral("2") : QStringLiteral("1"); })
      << Texto(63, 15, QStringLiteral("número do documento"), [](const ContextoRegistro &c) { return c.titulo->NumeroDocumento; })
      << Texto(78, 8, QStringLiteral("vencimento"), [](const ContextoRegistro &c) { return data8Ob(c.titulo->Vencimento()); })
      << Numerico(86, 15, QStringLiteral("valor"), [](const ContextoRegistro &c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true)
      << Fixo(101, 5, QStringLiteral("00000")) << Brancos(106, 1)
      << Texto(107, 2, QStringLiteral("espécie"), [](const ContextoRegistro &c) { return especie240Ob(c.titulo->EspecieDoc); })
      << Texto(109, 1, QStringLiteral("aceite"), [](const ContextoRegistro &c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); })
      << Texto(110, 8, QStringLiteral("data do documento"), [](const ContextoRegistro &c) { return data8Ob(c.titulo->DataDocumento); })
      << Texto(118, 1, QStringLiteral("código de juros"), [](const ContextoRegistro &c) { return codigoMora240Ob(*c.titulo); })
      << Texto(119, 8, QStringLiteral("data de juros"), [](const ContextoRegistro &c) {
             // The date depends on the amount: a title without interest sends zeros even when
             // DataMoraJuros is filled in.
             return c.titulo->ValorMoraJuros > Currency() ? data8Ob(c.titulo->DataMoraJuros) : QStringLiteral("00000000"); })
      << Numerico(127, 15, QStringLiteral("juros"), [](const ContextoRegistro &c) {
             // Code "0" says that there is no interest, so the amount is left empty to agree with
             // it.
             return codigoMora240Ob(*c.titulo) == QLatin1String("0") ? QString() : TextoCentavos(c.titulo->ValorMoraJuros); }, true)
      << Texto(142, 1, QStringLiteral("desconto"), [](const ContextoRegistro &c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto); })
      << Texto(143, 8, QStringLiteral("data do desconto"), [](const ContextoRegistro &c) {
             // As with the interest, a date without a discount amount is not sent.
             return c.titulo->ValorDesconto > Currency() ? data8Ob(c.titulo->DataDesconto) : QStringLiteral("00000000"); })
      << centavos15(151, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; })
      << centavos15(166, QStringLiteral("IOF"), [](const RIDOzTitulo &t) { return t.ValorIOF; })
      << centavos15(181, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; })
      << Texto(196, 25, QStringLiteral("seu número"), [](const ContextoRegistro &c) { return c.titulo->SeuNumero; })
      << Texto(221, 3, QStringLiteral("protesto"), [](const ContextoRegistro &c) { return protesto240Ob(*c.titulo); })
      << Fixo(224, 1, QStringLiteral("0")) << Brancos(225, 3) << Fixo(228, 2, QStringLiteral("09"))
      << Numerico(230, 10, QStringLiteral("operação"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Operacao); })
      << Brancos(240, 1);

    // Segment Q carries the payer and the guarantor, again from column 18 to 240.
    QList<CampoRegistro> q = inicio(QStringLiteral("Q"));
    q << Texto(18, 1, QStringLiteral("tipo do pagador"), [](const ContextoRegistro &c) {
             // The type follows from the number of digits: a CPF has 11 and gives "1", a CNPJ has
             // 14 and gives "2". A payer without a document also falls under "1".
             return OnlyNumber(c.titulo->Sacado().CNPJCPF).size() < 12 ? QStringLiteral("1") : QStringLiteral("2"); })
      << Numerico(19, 15, QStringLiteral("CNPJ/CPF do pagador"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); })
      << Texto(34, 40, QStringLiteral("pagador"), [](const ContextoRegistro &c) { return c.titulo->Sacado().NomeSacado; })
      << Texto(74, 40, QStringLiteral("endereço"), [](const ContextoRegistro &c) {
             const RIDOzSacado &s = c.titulo->Sacado();
             return s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento; })
      << Texto(114, 15, QStringLiteral("bairro"), [](const ContextoRegistro &c) { return c.titulo->Sacado().Bairro; })
      << Numerico(129, 8, QStringLiteral("CEP"), [](const ContextoRegistro &c) { return c.titulo->Sacado().CEP; })
      << Texto(137, 15, QStringLiteral("cidade"), [](const ContextoRegistro &c) { return c.titulo->Sacado().Cidade; })
      << Texto(152, 2, QStringLiteral("UF"), [](const ContextoRegistro &c) { return c.titulo->Sacado().UF; })
      << Texto(154, 1, QStringLiteral("tipo do avalista"), [](const ContextoRegistro &c) {
             const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
             // Without a document there is no guarantor, and "0" is sent whatever Pessoa says.
             if (a.CNPJCPF.isEmpty()) return QStringLiteral("0");
             switch (a.Pessoa) {
             case pFisica: return QStringLiteral("1");
             case pJuridica: return QStringLiteral("2");
             case pOutras: return QStringLiteral("9");
             default: return QString();
             } })
      << Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); })
      << Texto(170, 30, QStringLiteral("avalista"), [](const ContextoRegistro &c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; })
      << Brancos(200, 10) << Fixo(210, 3, QStringLiteral("000")) << Brancos(213, 28);

    // Segment R carries the second discount, the fine, the first two message lines and the payment
    // limit date.
    QList<CampoRegistro> r = inicio(QStringLiteral("R"));
    r << Texto(18, 1, QStringLiteral("desconto 2"), [](const ContextoRegistro &c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto2); })
      << Texto(19, 8, QStringLiteral("data do desconto 2"), [](const ContextoRegistro &c) {
             return c.titulo->ValorDesconto2 > Currency() ? data8Ob(c.titulo->DataDesconto2) : QStringLiteral("00000000"); })
      << centavos15(27, QStringLiteral("desconto 2"), [](const RIDOzTitulo &t) { return t.ValorDesconto2; })
      << Fixo(42, 24, QString(24, u'0'))
      << Texto(66, 1, QStringLiteral("código da multa"), [](const ContextoRegistro &c) {
             // "0" means no fine, "1" a fixed amount and "2" a percentage. The date and the value
             // below test the same PercentualMulta, so the three columns agree.
             if (!(c.titulo->PercentualMulta > Decimal())) return QStringLiteral("0");
             return c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); })
      << Texto(67, 8, QStringLiteral("data da multa"), [](const ContextoRegistro &c) {
             return c.titulo->PercentualMulta > Decimal() ? data8Ob(c.titulo->DataMulta) : QStringLiteral("00000000"); })
      << Numerico(75, 15, QStringLiteral("multa"), [](const ContextoRegistro &c) {
             // One formula serves both meanings because both have two decimal places: a rate of 2
             // percent and a fixed amount of 2.00 are each sent as 200, and the code at column 66
             // tells which it is.
             const Decimal m = c.titulo->PercentualMulta;
             return m > Decimal() ? QString::number(static_cast<qlonglong>((m * Decimal::fromInt(100)).roundTo(0).wholeUnits())) : QString(); }, true)
      << Brancos(90, 10)
      << Texto(100, 40, QStringLiteral("mensagem 1"), [](const ContextoRegistro &c) { return c.titulo->Mensagem.value(0).left(40); })
      << Texto(140, 40, QStringLiteral("mensagem 2"), [](const ContextoRegistro &c) { return c.titulo->Mensagem.value(1).left(40); })
      << Brancos(180, 20)
      << Texto(200, 8, QStringLiteral("data limite"), [](const ContextoRegistro &c) { return data8Ob(c.titulo->DataLimitePagto); })
      << Fixo(208, 8, QStringLiteral("00000000")) << Brancos(216, 1) << Fixo(217, 12, QString(12, u'0')) << Brancos(229, 2)
      << Fixo(231, 1, QStringLiteral("0")) << Brancos(232, 9);

    // Segment S repeats the message as running text, five pieces of 40 characters at columns 19,
    // 59, 99, 139 and 179, so characters after the 200th are not sent.
    QList<CampoRegistro> sg = inicio(QStringLiteral("S"));
    sg << Fixo(18, 1, QStringLiteral("3"));
    // k is captured by copy because the sources run long after the loop has ended.
    for (int k = 0; k < 5; ++k)
        sg << Texto(19 + 40 * k, 40, QStringLiteral("mensagem %1").arg(k + 1), [k](const ContextoRegistro &c) { return mensagemCorridaOb(*c.titulo, k); });
    sg << Brancos(219, 22);

    // The list order sets the order of the segments, and with it their numbers, since each draws
    // its sequence when written. The return reader likewise expects a title to open with one
    // segment that the others follow.
    return {registro240Ob(QStringLiteral("Sicoob 240: segmento P"), p), registro240Ob(QStringLiteral("Sicoob 240: segmento Q"), q),
            registro240Ob(QStringLiteral("Sicoob 240: segmento R"), r), registro240Ob(QStringLiteral("Sicoob 240: segmento S"), sg)};
}

QList<RegistroCnab> rodape240Ob()
{
    // The counts include the frame records. QtdRegsLote has to hold the segments alone: the lot
    // trailer adds 2 for the lot's header and trailer, and the file trailer adds 4 for those and
    // the file's own pair. Three titles with four segments are 12 records, so the trailers say 14
    // and 16. The file trailer's "000001" matches the single lot that this layout writes.
    return {
        registro240Ob(QStringLiteral("Sicoob 240: trailer de lote"), {
            Fixo(1, 8, QStringLiteral("75600015")), Brancos(9, 9),
            Numerico(18, 6, QStringLiteral("registros do lote"), [](const ContextoRegistro &c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
            Numerico(24, 6, QStringLiteral("títulos do lote"), [](const ContextoRegistro &c) { return QString::number(c.execucao.QtdRegsCobranca); }, true),
            Numerico(30, 17, QStringLiteral("valor do lote"), [](const ContextoRegistro &c) { return QString::number(EmCentavos(c.execucao.VlrRegsCobranca)); }, true),
            Zeros(47, 69), Brancos(116, 125),
        }),
        registro240Ob(QStringLiteral("Sicoob 240: trailer de arquivo"), {
            Fixo(1, 8, QStringLiteral("75699999")), Brancos(9, 9), Fixo(18, 6, QStringLiteral("000001")),
            Numerico(24, 6, QStringLiteral("registros do arquivo"), [](const ContextoRegistro &c) { return QString::number(c.execucao.QtdRegsLote + 4); }, true),
            Fixo(30, 6, QStringLiteral("000000")), Brancos(36, 205),
        }),
    };
}

std::shared_ptr<const DeclaracaoBanco> declaracaoOb()
{
    // Built once on the first call and then shared read-only by the Sicoob objects of the program.
    // Nothing tied to one beneficiary may be kept here; the lambdas receive the bank and the title
    // as arguments.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoob");
        p.Nome = QStringLiteral("SICOOB");
        p.Numero = 756;
        p.Digito = 0;
        p.TamanhoMaximoNossoNum = 7;
        p.TamanhoCarteira = 1;
        p.TamanhoConta = 12;
        p.CodigosMoraAceitos = QStringLiteral("012");
        p.LayoutVersaoArquivo = 81;
        p.LayoutVersaoLote = 40;

        RegraDigito r;
        // There are 21 weights because documentoModulo below gives 21 digits, so the two must
        // change together. With agency 1000, code zero and number 2 the non-zero products are 1 *
        // 3 and 2 * 3; their sum 9 leaves remainder 9, and 11 - 9 gives digit 2. Number 3 makes
        // the sum 12 with remainder 1, hence digit 0.
        r.pesosFixos = QStringLiteral("319731973197319731973");
        d->digitoNossoNumero = r;  // 11 - remainder; remainders 0 and 1 give 0
        d->documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // The digit covers 4 positions of agency, 10 of beneficiary code and 7 of number, so
            // the same nosso número has a different digit for another beneficiary.
            const RIDOzCedente &c = b.Cedente();
            return zerosOb(c.Agencia(), 4) + zerosOb(c.CodigoCedente, 10) + zerosOb(t->NossoNumero().trimmed(), 7);
        };
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // The carteira is the first position of the free field and is compared exactly, so
            // "01" is refused as well. The check sits here and therefore applies when a barcode is
            // built; GerarRegistroTransacao400 only asks that the carteira is not blank.
            if (t->Carteira() != QLatin1String("1") && t->Carteira() != QLatin1String("3"))
                throw Exception(QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\"."));
            const RIDOzCedente &c = b.Cedente();
            // Adds up to the 25 positions of the barcode's free field: 1 carteira, 4 agency, 2
            // modality, 7 beneficiary code, 8 number with digit and 3 instalment. Instalment 0 is
            // written as "001", the same minimum as in the remittances, so slip and file name the
            // same instalment.
            return t->Carteira() + zerosOb(OnlyNumber(c.Agencia()), 4) + zerosOb(c.Modalidade.trimmed(), 2) +
                   zerosOb(c.CodigoCedente.trimmed(), 7) + zerosOb(nossoNumeroComDigitoOb(b, *t).left(8), 8) +
                   zerosOb(QString::number(std::max(1, t->Parcela())), 3);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            // The last character of the code is shown as its digit: "1234567" reads "123456-7". An
            // empty code chops nothing, because chopped() may not remove more characters than the
            // text has.
            return c.Agencia() + u'/' + c.CodigoCedente.chopped(c.CodigoCedente.isEmpty() ? 0 : 1) + u'-' + c.CodigoCedente.right(1);
        });

        // The argument order is details, header, trailer. The three lists have the same type, so a
        // swap would compile and put records in the wrong place.
        d->layouts.append(LayoutEscrito(c400, detalhe400Ob(), cabecalho400Ob(), rodape400Ob()));
        d->layouts.append(LayoutEscrito(c240, segmentos240Ob(), cabecalho240Ob(), rodape240Ob()));
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("sicoob"));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoob::RIDOzBancoob(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoOb()) {}

QString RIDOzBancoob::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // A text that starts with " - " is the fallback of the occurrence's group: it follows the code.
    const QString texto = Tabela().Motivo(tipo, QString::number(codigo));
    // Code 5 with a group text is returned as "05" followed by that text. A specific text is
    // returned without its code, and an empty one stays empty.
    return texto.startsWith(QLatin1String(" - ")) ? QString::number(codigo).rightJustified(2, u'0') + texto : texto;
}

// For codes that arrive as text. Blanks are ignored, and a code that is not a number gives an
// empty description instead of being looked up as zero.
QString RIDOzBancoob::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? CodMotivoRejeicaoToDescricao(tipo, n) : QString();
}

void RIDOzBancoob::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    // Checked before the base class writes the record, so a title with a blank carteira adds no
    // line to the remittance.
    if (t.Carteira().trimmed().isEmpty()) throw Exception(QStringLiteral("Carteira Inválida.\r\n"));
    RIDOzBancoClass::GerarRegistroTransacao400(t, execucao);
}

void RIDOzBancoob::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    // An empty file gives an empty header and is refused here, before leitura is filled.
    if (!header.startsWith(QLatin1String("02RETORNO")))
        throw Exception(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + NomeNasMensagens());
    const QString segunda = linhas.value(1);

    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.CodigoCedente = header.mid(31, 8).trimmed();
    ca.Nome = header.mid(46, 30).trimmed();
    // Agency, account and document come from the first detail, since the header supplies only code
    // and name. In a file without titles the second line is not a detail; the checks further down
    // test for that.
    ca.TipoInscricao = segunda.mid(1, 2) == QLatin1String("01") ? pFisica : pJuridica;
    ca.CNPJCPF = segunda.mid(3, 14).trimmed();
    ca.Agencia = segunda.mid(17, 4).trimmed();
    ca.AgenciaDigito = segunda.mid(21, 1).trimmed();
    ca.Conta = segunda.mid(22, 8).trimmed();
    ca.ContaDigito = segunda.mid(30, 1).trimmed();
    // Zeros mean that no date was given, and the field is then left as it was.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(100, 7));
    if (LeituraRetorno::Inteiro(segunda.mid(110, 6)) > 0) leitura.DataCreditoLanc = leitura.DataDDMMAA(segunda.mid(110, 6));

    // The file is this beneficiary's: its code in the header, its agency, account and document in the
    // first detail.
    if (!b.LeCedenteRetorno) {
        // Values are compared as numbers, so punctuation and leading zeros do not matter: "0012-3"
        // and "123" are equal.
        const auto numero = [](const QString &s) { return OnlyNumber(s).toLongLong(); };
        if (numero(ca.CodigoCedente) != numero(Cedente().CodigoCedente))
            throw Exception(QStringLiteral("Código do beneficiário %1 do arquivo não corresponde aos dados do Cedente!").arg(ca.CodigoCedente));
        // The other comparisons use fields of a detail record, so they are skipped when the second
        // line is something else, such as the trailer of a file without titles.
        if (segunda.startsWith(u'1')) {
            if (numero(ca.CNPJCPF) != numero(Cedente().CNPJCPF()))
                throw Exception(QStringLiteral("CNPJ\\CPF: %1 do arquivo não corresponde aos dados do Cedente!").arg(ca.CNPJCPF));
            // The file has eight columns for the account, so the configured account is cut to its
            // last eight digits first. Without the cut a longer account would never match its own
            // return file.
            if (numero(ca.Agencia) != numero(Cedente().Agencia()) || numero(ca.Conta) != numero(OnlyNumber(Cedente().Conta()).right(8)))
                throw Exception(QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos dados do Cedente!")
                                    .arg(ca.Agencia, ca.Conta));
        }
    }

    using L = LeituraCampo;
    // Positions are 1-based. The number is read from columns 67 to 73, without the digit at 74.
    // Because the credit date occupies 176 to 181, the charge that follows has only seven columns.
    // The lambdas capture nothing, as the static list serves later files too; the reader arrives
    // as a parameter.
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.SeuNumero = v.texto; }},
        {67, 7, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &l) { t.setNossoNumeroComLargura(v.texto, l.TamanhoNossoNumero); }},
        {86, 3, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setCarteira(v.texto); }},
        {111, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.NumeroDocumento = v.texto; }},
        {147, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setVencimento(v.data); }},
        {153, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setValorDocumento(v.valor); }},
        {176, 6, L::DataDDMMAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataCredito = v.data; }},
        {182, 7, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrasDespesas = v.valor; }},
        {215, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
        {267, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorMoraJuros = v.valor; }},
        {280, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrosCreditos = v.valor; }},
    };
    LerDetalhes400(*this, leitura, campos);
}

void RIDOzBancoob::LerRetorno240(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0), lote = linhas.value(1);
    // The first three characters are the bank number in both CNAB 240 directions, so this proves
    // the bank but not that the file is a return.
    if (!header.startsWith(QLatin1String("756")))
        throw Exception(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + NomeNasMensagens());

    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    // Five columns, 53 to 57, so the agency can come with a leading zero; the comparison below is
    // numeric for that reason.
    ca.Agencia = header.mid(52, 5).trimmed();
    ca.AgenciaDigito = QStringLiteral("0");
    ca.Conta = header.mid(58, 12).trimmed();
    ca.ContaDigito = header.mid(70, 1);
    ca.CodigoCedente = ca.Conta + ca.ContaDigito;
    ca.Nome = header.mid(72, 30).trimmed();
    // When the beneficiary is to be taken from the file, the lot header decides the type;
    // otherwise the configured type does. The choice must come before the next line, which uses it
    // to pick the columns of the document.
    ca.TipoInscricao = (b.LeCedenteRetorno ? lote.mid(17, 1) == QLatin1String("1") : Cedente().TipoInscricao() == pFisica) ? pFisica : pJuridica;
    // Both slices end at column 33: a company takes the last 14 characters of columns 19 to 33, an
    // individual the 11 at columns 23 to 33.
    ca.CNPJCPF = ca.TipoInscricao == pJuridica ? lote.mid(18, 15).trimmed().right(14) : lote.mid(22, 11).trimmed().right(11);
    leitura.DataArquivo = LeituraRetorno::DataDDMMAAAA(header.mid(143, 8));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(157, 6));
    // Only the first six digits are tested for zero, but the eight digits with the full year are
    // parsed.
    if (LeituraRetorno::Inteiro(lote.mid(199, 6)) > 0) leitura.DataCreditoLanc = LeituraRetorno::DataDDMMAAAA(lote.mid(199, 8));

    // Skipped when the beneficiary is to be learned from the file, as there is nothing configured
    // to compare with. The comparisons are numeric, so padding with zeros makes no difference.
    if (!b.LeCedenteRetorno) {
        const RIDOzCedente &c = Cedente();
        if (OnlyNumber(ca.CNPJCPF).toLongLong() != OnlyNumber(c.CNPJCPF()).toLongLong())
            throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        if (OnlyNumber(ca.Agencia).toLongLong() != OnlyNumber(c.Agencia()).toLongLong())
            throw Exception(QStringLiteral("Agencia do arquivo %1 inválida, config %2").arg(ca.Agencia, OnlyNumber(c.Agencia())));
        // Account and digit are compared as one number: 1234 with digit 5 is 12345 on both sides.
        if ((OnlyNumber(ca.Conta) + ca.ContaDigito).toLongLong() != (OnlyNumber(c.Conta()) + c.ContaDigito).toLongLong())
            throw Exception(QStringLiteral("Conta do arquivo %1 inválida, config %2").arg(ca.Conta, OnlyNumber(c.Conta()) + c.ContaDigito));
    }

    // Adds code and description together, so that the two lists stay in step. Blank, non-numeric
    // and "00" slots are unused and add nothing; "5" is stored as "05".
    const auto motivo = [this](RIDOzTitulo &t, RIDOzTipoOcorrencia tipo, const QString &codigo) {
        bool ok = false;
        const int n = codigo.toInt(&ok);
        if (!ok || n == 0) return;
        t.MotivoRejeicaoComando.append(QString::number(n).rightJustified(2, u'0'));
        t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(tipo, n));
    };
    // The title opened by the latest T segment. It is null until the first one, and the U and W
    // segments that follow write into it, so their order in the file carries meaning.
    RIDOzTitulo *atual = nullptr;
    // Starts after the file header and stops before the last line, the file trailer. Written as i
    // + 1 < size, the condition also leaves out files of one or two lines.
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        // Record type at column 8 and segment letter at column 14; a line that is not empty must
        // have at least 14 characters. The local name registroOb hides the function of that name
        // within the loop.
        const QChar registroOb = linha.at(7), segmento = linha.at(13);
        // Lot header and lot trailer carry no title data.
        if (registroOb == u'1' || registroOb == u'5') continue;
        // Anything else is reported with its line number and skipped, and atual stays as it is, so
        // a following U or W still reaches its title.
        if (registroOb != u'3' || (segmento != u'T' && segmento != u'U' && segmento != u'W')) {
            leitura.Avisar(i + 1, QStringLiteral("registro \"%1\" desconhecido, ignorado").arg(QString(registroOb) + segmento));
            continue;
        }
        // A view of the line for the amount slices, which avoids copying them. It stays valid
        // because linha refers to an element of linhas.
        const QStringView l(linha);
        if (segmento == u'T') {
            RIDOzTitulo &t = *leitura.NovoTitulo();
            atual = &t;
            const QString codigo = linha.mid(15, 2);
            // Must precede the loop over the motives below, which reads the occurrence type from
            // the title to find the right descriptions.
            DefinirOcorrenciaRetorno(*this, leitura, t, codigo);
            t.setNossoNumeroComLargura(linha.mid(39, 7), leitura.TamanhoNossoNumero);
            t.setCarteira(linha.mid(57, 1));
            t.NumeroDocumento = linha.mid(58, 15);
            // day, month and the year's last two digits
            if (LeituraRetorno::Inteiro(linha.mid(73, 8)) > 0) t.setVencimento(leitura.DataDDMMAA(linha.mid(73, 4) + linha.mid(79, 2)));
            t.setValorDocumento(LeituraRetorno::Centavos(l.mid(81, 15)));
            t.SeuNumero = linha.mid(105, 25).trimmed();
            const QString tipo = linha.mid(132, 1);
            // The type decides which columns hold the document: 138 to 148 for an individual and
            // 135 to 148 for a company. For other types the document is left unset.
            t.Sacado().Pessoa = tipo == QLatin1String("1") ? pFisica : tipo == QLatin1String("2") ? pJuridica : pOutras;
            if (t.Sacado().Pessoa == pFisica) t.Sacado().CNPJCPF = linha.mid(137, 11);
            if (t.Sacado().Pessoa == pJuridica) t.Sacado().CNPJCPF = linha.mid(134, 14);
            t.Sacado().NomeSacado = linha.mid(148, 40).trimmed();
            t.ValorDespesaCobranca = LeituraRetorno::Centavos(l.mid(198, 15));
            // For these occurrences the first pair at columns 214 and 215 is kept as the
            // settlement code; the loop below reads the same pair as a motive too.
            if (codigo == QLatin1String("06") || codigo == QLatin1String("09") || codigo == QLatin1String("17")) t.CodigoLiquidacao = linha.mid(213, 2);
            // Five codes of two characters, at columns 214 to 223; unused slots are dropped by the
            // lambda.
            for (int k = 0; k < 5; ++k) motivo(t, t.OcorrenciaOriginal.Tipo, linha.mid(213 + 2 * k, 2));
            continue;
        }
        // A U or W before any T has no title to go to, so it is reported instead of dereferencing
        // the null pointer.
        if (!atual) {
            leitura.Avisar(i + 1, QStringLiteral("segmento %1 sem o seu segmento T, ignorado").arg(segmento));
            continue;
        }
        RIDOzTitulo &t = *atual;
        if (segmento == u'U') {
            LerValoresSegmentoU(t, linha);
            // Day, month and century are tested for zero, then the full eight digits are parsed;
            // an unfilled date keeps the title's value.
            if (LeituraRetorno::Inteiro(linha.mid(137, 6)) > 0) t.DataOcorrencia = LeituraRetorno::DataDDMMAAAA(linha.mid(137, 8));
            if (LeituraRetorno::Inteiro(linha.mid(145, 6)) > 0) t.DataCredito = LeituraRetorno::DataDDMMAAAA(linha.mid(145, 8));
        } else {
            // Segment W adds one more motive, at columns 29 and 30, to the title of the latest T.
            const QString codigo = linha.mid(28, 2);
            bool ok = false;
            const int n = codigo.toInt(&ok);
            // Unlike the slots of segment T, a code here that is not a number is reported, since
            // the segment exists to deliver it.
            if (!ok) {
                leitura.Avisar(i + 1, QStringLiteral("segmento W com motivo \"%1\" que não é um número, ignorado").arg(codigo));
                continue;
            }
            t.MotivoRejeicaoComando.append(codigo);
            // The description is looked up with the occurrence code of this segment's own columns
            // 16 and 17, not with the type stored in the title.
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(LeituraRetorno::Inteiro(linha.mid(15, 2))), n));
        }
    }
}

void RegistrarBancoob()
{
    // Registers a factory under this bank's key; the bank it creates belongs to the caller, while
    // the declaration is shared between instances.
    RegistrarBanco(cobBancoob, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoob>(owner); });
}
