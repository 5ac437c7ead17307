/*
 * Describes the Sicredi remittance records, CNAB 400 and CNAB 240, as lists of fields with a start
 * column, a width and a function that reads the value from the current title, beneficiary or run.
 * declaracaoSicredi gathers those lists with the bank's sizes, check-digit input and free field
 * into one shared object, which the constructor hands to the base class. The class methods supply
 * what the fields ask for, such as the collection kind, the full nosso número and the discount
 * codes, and they pick the remittance file name. The two readers go the other way: they check the
 * header against the configured beneficiary, cut each line by position and fill titles through
 * LeituraRetorno. Detail order matters there, since PIX records and segments U and Y complete the
 * title read before them.
 */
#include "banking/banks/bancosicredi.h"

#include "banking/banks/comum.h"
#include "banking/banks/retornobanco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/validador.h"
#include "platform/virautil.h"

#include <QDir>
#include <QFileInfo>

using VIRaUtil::OnlyNumber;
using VIRaUtil::TiraAcentos;

namespace {

QString zerosSicredi(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }
// Turns the number into text and hands it to the overload above, so day counts and line numbers
// are padded by the same rule as text: 5 in a width of 2 becomes "05".
QString zerosSicredi(qint64 valor, int largura) { return zerosSicredi(QString::number(valor), largura); }

// The downcast has no run-time check. It holds because these records reach a bank through
// declaracaoSicredi, which the RIDOzBancoSicredi constructor passes to its base. Reusing the
// records in a bank that does not derive from this class would be undefined behaviour.
const RIDOzBancoSicredi &sicrediSicredi(const ContextoRegistro &c) { return static_cast<const RIDOzBancoSicredi &>(c.banco); }
bool tipoASicredi(const ContextoRegistro &c) { return sicrediSicredi(c).TipoCobranca() == QLatin1String("A"); }
// The nine digits are year (2), generation byte (1), sequence (5) and check digit (1). When the
// bank is to issue the number and none is set yet, NossoNumeroCompleto gives an empty text and the
// padding has to fill the whole field.
QString nossoNumero9Sicredi(const ContextoRegistro &c) { return zerosSicredi(sicrediSicredi(c).NossoNumeroCompleto(*c.titulo), 9); }
QString seuNumeroSicredi(const ContextoRegistro &c)
{
    const RIDOzTitulo &t = *c.titulo;
    return t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero;
}
QString centavosSicredi(Currency v) { return TextoCentavos(v); }
// The month is "MM": in Qt date formats a lowercase "mm" means minutes.
QString ddmmaaSicredi(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
// A discount date written as "ddmmyy", zeros when before 2000.
QString dataDesde2000Sicredi(TDateTime d)
{
    return d < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : ddmmaaSicredi(d);
}

// The species letter the bank knows the document by (the title keeps its own species).
QString letraEspecieSicredi(const QString &especie)
{
    // The lookup trims and uppercases first, so " nr" finds "D". A species outside the table falls
    // back to "A", the letter of DMI, which means such a title comes back from the letter as DMI
    // and not as the species it had.
    static const QHash<QString, QString> letras = {
        {QStringLiteral("DMI"), QStringLiteral("A")}, {QStringLiteral("DR"), QStringLiteral("B")},
        {QStringLiteral("NP"), QStringLiteral("C")},  {QStringLiteral("NR"), QStringLiteral("D")},
        {QStringLiteral("NS"), QStringLiteral("E")},  {QStringLiteral("RC"), QStringLiteral("G")},
        {QStringLiteral("LC"), QStringLiteral("H")},  {QStringLiteral("ND"), QStringLiteral("I")},
        {QStringLiteral("DSI"), QStringLiteral("J")}, {QStringLiteral("OS"), QStringLiteral("K")},
    };
    return letras.value(especie.trimmed().toUpper(), QStringLiteral("A"));
}

// The way back from letraEspecieSicredi, used on the CNAB 400 return. A blank letter counts as "K"
// and gives OS, while a letter outside the table, such as "F", leaves the species the title
// already has.
QString especieDaLetraSicredi(const QString &letra, const QString &atual)
{
    static const QHash<QString, QString> especies = {
        {QString(), QStringLiteral("OS")},           {QStringLiteral("K"), QStringLiteral("OS")},
        {QStringLiteral("A"), QStringLiteral("DMI")}, {QStringLiteral("B"), QStringLiteral("DR")},
        {QStringLiteral("C"), QStringLiteral("NP")},  {QStringLiteral("D"), QStringLiteral("NR")},
        {QStringLiteral("E"), QStringLiteral("NS")},  {QStringLiteral("G"), QStringLiteral("RC")},
        {QStringLiteral("H"), QStringLiteral("LC")},  {QStringLiteral("I"), QStringLiteral("ND")},
        {QStringLiteral("J"), QStringLiteral("DSI")},
    };
    return especies.value(letra.trimmed(), atual);
}

// Protest or negativation instruction: "06" and the days when the date is at least 3 days after the
// due date, else "0000".
QString instrucaoPrazoSicredi(const RIDOzTitulo &t, TDateTime data)
{
    // An unset date means no instruction was asked for, so it is answered before any day count is
    // made.
    if (data.isZero()) return QStringLiteral("0000");
    const int dias = DiasEntre(t.Vencimento(), data);
    if (dias < 3) return QStringLiteral("0000");
    // The day count has two positions in the record. A longer period stops the remittance with an
    // error naming the title, because cutting 120 to two digits would send the bank another
    // deadline. The title's index is looked up in the boleto's list, as this helper gets no record
    // context.
    if (dias > 99)
        throw ERegistroCnab(QStringLiteral("%1: o prazo de %2 dias não cabe nas 2 posições da instrução")
                                .arg(IdentificarTitulo(&t, t.VIRaBoleto()->ListadeBoletos().IndexOf(&t)))
                                .arg(dias));
    // Example: due on the 10th with the date on the 15th gives 5 days and "0605"; with the date on
    // the 12th it is 2 days, and the test above has already answered "0000".
    return QStringLiteral("06") + zerosSicredi(dias, 2);
}

// The parts are joined by a bare comma, and an empty part keeps its comma: street "Rua A" with no
// number in "Centro" gives "Rua A,,Centro". City and state go in for kind "A" alone, since kind
// "C" writes them in a field of their own at column 335.
QString enderecoSacadoSicredi(const RIDOzSacado &s, bool comCidade)
{
    QStringList partes{s.Logradouro, s.Numero, s.Bairro};
    if (comCidade) partes << s.Cidade << s.UF;
    return TiraAcentos(partes.join(u','));
}

// Instalment numbers are written for a carnê only; other print types leave two blanks. Instalment
// 3 of 12 gives "03" in one field and "12" in the next, and a zero or negative value also leaves
// blanks.
QString parcelaSicredi(const RIDOzTitulo &t, int valor, bool desdeUm)
{
    const bool escreve = t.TipoImpressao == tipCarne && (desdeUm ? valor >= 1 : valor > 0);
    return escreve ? zerosSicredi(valor, 2) : QStringLiteral("  ");
}

// Puts off the choice between kinds "A" and "C" until a title is written. The record lists are
// built once and shared by the bank objects, while the kind comes from each bank's beneficiary, so
// it cannot be decided when the list is built.
FonteCampo porTipoSicredi(FonteCampo seA, FonteCampo seC)
{
    return [seA, seC](const ContextoRegistro &c) { return tipoASicredi(c) ? seA(c) : seC(c); };
}

// A field source that ignores its context. The text is captured by value, as the function lives on
// in the shared declaration long after the argument is gone.
FonteCampo fixoSicredi(const QString &s)
{
    return [s](const ContextoRegistro &) { return s; };
}

// Sets what the CNAB 400 records have in common: 400 columns and uppercase text. The condition
// decides per title whether the record is written; the header, the type 1 record and the trailer
// pass none.
RegistroCnab registroSicredi(const QString &nome, QList<CampoRegistro> campos, CondicaoCampo escrever = {})
{
    RegistroCnab r{nome, 400, true, std::move(campos), std::move(escrever)};
    return r;
}

// Closes the CNAB 400 records in columns 395 to 400 with the next line number of the run. The
// header is the exception: it writes a fixed "000001" there. As the number comes from the run and
// not from the title, optional records that are skipped leave no gap in the sequence.
CampoRegistro sequenciaSicredi()
{
    return Numerico(395, 6, QStringLiteral("sequência"), [](const ContextoRegistro &c) {
        return QString::number(c.execucao.ProximaLinha()); }, true);
}

// The command follows from the title's original occurrence. Other fields compare its text: "31"
// opens the changed-data letter in CNAB 400, and "75" and "76" switch the CNAB 240 protest code.
QString comandoRemessaSicredi(const ContextoRegistro &c)
{
    return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo);
}

QList<RegistroCnab> cabecalho400Sicredi()
{
    // Columns count from 1 here, while the return reader cuts with offsets from 0: the bank number
    // written at 77 is read back with mid(76, 3). The fields fill all 400 columns with neither gap
    // nor overlap, so changing one width means moving what comes after it.
    return {registroSicredi(QStringLiteral("Sicredi 400: header"), {
        Fixo(1, 11, QStringLiteral("01REMESSA01")),
        Fixo(12, 15, QStringLiteral("COBRANCA")),
        Numerico(27, 5, QStringLiteral("código do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.CodigoCedente; }),
        Numerico(32, 14, QStringLiteral("CNPJ/CPF"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.CNPJCPF()); }),
        Brancos(46, 31),
        Fixo(77, 3, QStringLiteral("748")),
        Fixo(80, 15, QStringLiteral("SICREDI")),
        Texto(95, 8, QStringLiteral("data"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("yyyyMMdd")); }),
        Brancos(103, 8),
        Numerico(111, 7, QStringLiteral("número da remessa"), [](const ContextoRegistro &c) { return QString::number(c.numeroRemessa); }, true),
        Brancos(118, 273),
        Fixo(391, 4, QStringLiteral("2.00")),
        Fixo(395, 6, QStringLiteral("000001")),
    })};
}

QList<RegistroCnab> detalhe400Sicredi()
{
    // The records of one title, in the order of the list: type 1 for each title, then types 2, 5E,
    // 6, 7 and 8 when their own condition holds.
    QList<RegistroCnab> r;
    r.append(registroSicredi(QStringLiteral("Sicredi 400: título (tipo 1)"), {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 1, QStringLiteral("tipo de cobrança"), [](const ContextoRegistro &c) { return sicrediSicredi(c).TipoCobranca(); }),
        Texto(3, 1, QStringLiteral("tipo de carteira"), porTipoSicredi(fixoSicredi(QStringLiteral("A")), fixoSicredi(QString()))),
        Texto(4, 1, QStringLiteral("tipo de impressão"), [](const ContextoRegistro &c) {
            return c.titulo->TipoImpressao == tipCarne ? QStringLiteral("B") : QStringLiteral("A"); }),
        Brancos(5, 1),
        Texto(6, 1, QStringLiteral("PIX"), [](const ContextoRegistro &c) {
            // The "H" mark uses the same test as the condition of the type 8 record below, a PIX
            // key on the beneficiary. The two must change together, or the mark would announce a
            // record that is not there.
            return c.cedente.PIX.Chave.isEmpty() ? QString() : QStringLiteral("H"); }),
        Brancos(7, 10),
        Fixo(17, 1, QStringLiteral("A")),
        Texto(18, 1, QStringLiteral("tipo de desconto"), [](const ContextoRegistro &c) {
            return c.banco.TipoDescontoToString(c.titulo->TipoDesconto); }),
        Texto(19, 1, QStringLiteral("tipo de juros"), [](const ContextoRegistro &c) {
            // "B" is kept and anything else, blank included, becomes "A". The interest field at
            // column 161 makes the same trimmed comparison to choose between a monthly rate and a
            // daily amount, so code and value stay in step.
            const QString m = c.titulo->CodigoMora().trimmed();
            return m == QLatin1String("B") ? m : QStringLiteral("A"); }),
        Brancos(20, 28),
        Numerico(48, 9, QStringLiteral("nosso número"), nossoNumero9Sicredi, true),
        // Kind "A": instruction date, changed field, posting and issuer; kind "C": the "B" marker.
        Texto(57, 6, QStringLiteral("bloco A/C"), porTipoSicredi(fixoSicredi(QString()), fixoSicredi(QStringLiteral(" B")))),
        Texto(63, 8, QStringLiteral("data da instrução"), porTipoSicredi([](const ContextoRegistro &c) {
            return c.execucao.Agora().toString(QStringLiteral("yyyyMMdd")); }, fixoSicredi(QString()))),
        Texto(71, 1, QStringLiteral("campo alterado"), [](const ContextoRegistro &c) {
            // The letter saying which field changed goes out for kind "A" with command "31"; other
            // titles leave the column blank.
            if (!tipoASicredi(c) || comandoRemessaSicredi(c) != QLatin1String("31")) return QString();
            return c.banco.CompOcorrenciaOutrosDadosToCodigo(c.titulo->OcorrenciaOriginal.ComplementoOutrosDados); }),
        Texto(72, 1, QStringLiteral("postagem"), [](const ContextoRegistro &c) {
            return c.titulo->CarteiraEnvio == tceBanco ? QStringLiteral("S") : QStringLiteral("N"); }),
        Brancos(73, 1),
        Texto(74, 1, QStringLiteral("emissão do boleto"), [](const ContextoRegistro &c) {
            // "B" needs both conditions: the client issues the boleto and the beneficiary sends
            // it. If the client issues but the bank does the posting, the field says "A".
            if (!tipoASicredi(c)) return QString();
            return c.cedente.ResponEmissao == tbCliEmite && c.titulo->CarteiraEnvio == tceCedente ? QStringLiteral("B")
                                                                                                : QStringLiteral("A"); }),
        Texto(75, 2, QStringLiteral("parcela"), [](const ContextoRegistro &c) { return parcelaSicredi(*c.titulo, c.titulo->Parcela(), true); }),
        Texto(77, 2, QStringLiteral("parcelas"), [](const ContextoRegistro &c) { return parcelaSicredi(*c.titulo, c.titulo->TotalParcelas(), false); }),
        Brancos(79, 4),
        Numerico(83, 10, QStringLiteral("desconto por dia de antecipação"), [](const ContextoRegistro &c) {
            return centavosSicredi(c.titulo->ValorDescontoAntDia); }, true),
        Numerico(93, 4, QStringLiteral("percentual de multa"), [](const ContextoRegistro &c) {
            // The percentage travels with two implied decimals: 2.5% times 100 is 250, written
            // "0250". Rounding comes before the whole part is taken, so a third decimal is rounded
            // and not simply dropped. Four positions hold up to 99.99%.
            return QString::number(static_cast<qlonglong>((c.titulo->PercentualMulta * Decimal::fromInt(100)).roundTo(0).wholeUnits())); }, true),
        Brancos(97, 12),
        Texto(109, 2, QStringLiteral("comando"), comandoRemessaSicredi),
        Texto(111, 10, QStringLiteral("seu número"), seuNumeroSicredi),
        Texto(121, 6, QStringLiteral("vencimento"), [](const ContextoRegistro &c) { return ddmmaaSicredi(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](const ContextoRegistro &c) { return centavosSicredi(c.titulo->ValorDocumento()); }, true),
        Brancos(140, 9),
        Texto(149, 1, QStringLiteral("espécie"), [](const ContextoRegistro &c) { return letraEspecieSicredi(c.titulo->EspecieDoc); }),
        Texto(150, 1, QStringLiteral("aceite"), [](const ContextoRegistro &c) {
            if (!tipoASicredi(c)) return QString();
            return c.titulo->Aceite == atSim ? QStringLiteral("S") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](const ContextoRegistro &c) { return ddmmaaSicredi(c.titulo->DataDocumento); }),
        Texto(157, 4, QStringLiteral("protesto"), porTipoSicredi([](const ContextoRegistro &c) {
            return instrucaoPrazoSicredi(*c.titulo, c.titulo->DataProtesto()); }, fixoSicredi(QString()))),
        // kind "B" takes the rate a month (two decimals), kind "A" the amount a day
        Numerico(161, 13, QStringLiteral("juros"), [](const ContextoRegistro &c) {
            // Example: with code "B" a rate of 1.50 a month gives 150, and with any other code
            // 0.33 a day gives 33. Both come without a decimal separator, so the code at column 19
            // is what tells them apart.
            const RIDOzTitulo &t = *c.titulo;
            return t.CodigoMora().trimmed() == QLatin1String("B") ? PercentualX100(RIDOzBancoClass::TaxaMoraJurosMes(t))
                                                                   : centavosSicredi(RIDOzBancoClass::ValorMoraJurosDia(t)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](const ContextoRegistro &c) { return dataDesde2000Sicredi(c.titulo->DataDesconto); }),
        Numerico(180, 13, QStringLiteral("desconto"), [](const ContextoRegistro &c) { return centavosSicredi(c.titulo->ValorDesconto); }, true),
        Texto(193, 4, QStringLiteral("negativação"), porTipoSicredi([](const ContextoRegistro &c) {
            return instrucaoPrazoSicredi(*c.titulo, c.titulo->DataNegativacao()); }, fixoSicredi(QString()))),
        Numerico(197, 22, QStringLiteral("abatimento"), porTipoSicredi([](const ContextoRegistro &c) {
            // The field joins two column groups: nine zeros in 197 to 205 and the rebate in cents
            // in 206 to 218. A rebate of 10.00 gives nine zeros followed by "0000000001000", 22
            // characters in all.
            return QStringLiteral("000000000") + zerosSicredi(centavosSicredi(c.titulo->ValorAbatimento), 13); }, fixoSicredi(QString())), true),
        Texto(219, 1, QStringLiteral("tipo de pagador"), [](const ContextoRegistro &c) {
            // The number of digits decides, not the payer's person type as in CNAB 240. A CPF has
            // 11 digits and gives "1", a CNPJ has 14 and gives "2"; an empty document has none and
            // therefore gives "1".
            return OnlyNumber(c.titulo->Sacado().CNPJCPF).size() < 12 ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(220, 1, QStringLiteral("zero"), porTipoSicredi(fixoSicredi(QStringLiteral("0")), fixoSicredi(QString()))),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }),
        Texto(235, 40, QStringLiteral("pagador"), [](const ContextoRegistro &c) { return TiraAcentos(c.titulo->Sacado().NomeSacado); }),
        Texto(275, 40, QStringLiteral("endereço do pagador"), [](const ContextoRegistro &c) {
            return enderecoSacadoSicredi(c.titulo->Sacado(), tipoASicredi(c)); }),
        Fixo(315, 11, QStringLiteral("00000000000")),
        Brancos(326, 1),
        Texto(327, 8, QStringLiteral("CEP"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().CEP); }),
        Texto(335, 60, QStringLiteral("avalista ou cidade"), [](const ContextoRegistro &c) {
            // One stretch of 60 columns holds different contents by kind. Kind "A" fills it
            // exactly with 5 zeros, 14 of document and 41 of name. Kind "C" uses 25 of city, 2 of
            // state and 5 zeros, 32 in all, and the rest is left to the field's own padding. The
            // inner parts must be padded here, since the outer field pads only its end.
            const RIDOzSacado &s = c.titulo->Sacado();
            if (tipoASicredi(c))
                return QStringLiteral("00000") + FormatarCampo(OnlyNumber(s.SacadoAvalista.CNPJCPF), 14, FormatoCampo::Brancos) +
                       FormatarCampo(TiraAcentos(s.SacadoAvalista.NomeAvalista), 41, FormatoCampo::Brancos);
            return FormatarCampo(TiraAcentos(s.Cidade), 25, FormatoCampo::Brancos) + FormatarCampo(s.UF, 2, FormatoCampo::Brancos) +
                   QStringLiteral("00000"); }),
        sequenciaSicredi(),
    }));

    // Holds up to four messages of 80 columns. value() gives an empty text past the end of the
    // list, so a title with two messages leaves the last two fields blank without a bounds check.
    r.append(registroSicredi(QStringLiteral("Sicredi 400: mensagens (tipo 2)"), {
        Fixo(1, 1, QStringLiteral("2")),
        Brancos(2, 11),
        Numerico(13, 9, QStringLiteral("nosso número"), nossoNumero9Sicredi, true),
        Texto(22, 80, QStringLiteral("mensagem 1"), [](const ContextoRegistro &c) { return c.titulo->Mensagem.value(0); }),
        Texto(102, 80, QStringLiteral("mensagem 2"), [](const ContextoRegistro &c) { return c.titulo->Mensagem.value(1); }),
        Texto(182, 80, QStringLiteral("mensagem 3"), [](const ContextoRegistro &c) { return c.titulo->Mensagem.value(2); }),
        Texto(262, 80, QStringLiteral("mensagem 4"), [](const ContextoRegistro &c) { return c.titulo->Mensagem.value(3); }),
        Texto(342, 10, QStringLiteral("seu número"), seuNumeroSicredi),
        Brancos(352, 43),
        sequenciaSicredi(),
    }, [](const ContextoRegistro &c) {
        // A title without messages skips the record, and so does a write-off request, even when
        // the title still carries messages.
        return !c.titulo->Mensagem.isEmpty() && c.titulo->OcorrenciaOriginal.Tipo != toRemessaBaixar; }));

    // Eight information lines are spread over two records of four: group 0 takes indexes 0 to 3
    // and group 1 indexes 4 to 7. Lines past the eighth are not written.
    for (int grupo = 0; grupo < 2; ++grupo) {
        // Columns 8 to 17 hold the customer's number for kind "A" and the nosso número, widened to
        // ten digits, for kind "C". Column 19 carries the collection kind in the first record and
        // a fixed "A" in the second.
        QList<CampoRegistro> campos{
            Fixo(1, 2, QStringLiteral("5E")),
            Numerico(3, 5, QStringLiteral("código do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.CodigoCedente; }),
            Texto(8, 10, QStringLiteral("seu/nosso número"), porTipoSicredi(seuNumeroSicredi, [](const ContextoRegistro &c) { return zerosSicredi(nossoNumero9Sicredi(c), 10); })),
            Brancos(18, 1),
            Texto(19, 1, QStringLiteral("tipo"), grupo == 0 ? FonteCampo([](const ContextoRegistro &c) { return sicrediSicredi(c).TipoCobranca(); })
                                                             : fixoSicredi(QStringLiteral("A"))),
        };
        for (int k = 0; k < 4; ++k) {
            // Each slot is 82 columns wide, a two-digit line number and 80 of text, starting at
            // 20, 102, 184 and 266 and ending at 347. For group 1 and slot 0 the index is 4 and
            // the number written is "05". The index is captured by value because the function runs
            // long after this loop has ended.
            const int linha = grupo * 4 + k;
            campos.append(Texto(20 + 82 * k, 82, QStringLiteral("informativo %1").arg(linha + 1), [linha](const ContextoRegistro &c) {
                return zerosSicredi(linha + 1, 2) + FormatarCampo(c.titulo->Informativo.value(linha), 80, FormatoCampo::Brancos); }));
        }
        campos << Brancos(348, 47) << sequenciaSicredi();
        // The first record needs at least one line and the second at least five. With six lines
        // both are written, and the second one has its slots 07 and 08 numbered but without text.
        r.append(registroSicredi(QStringLiteral("Sicredi 400: informativo %1 (tipo 5E)").arg(grupo + 1), campos,
                          [grupo](const ContextoRegistro &c) { return c.titulo->Informativo.size() > grupo * 4; }));
    }

    // The guarantor's own record, tied to the title by the nosso número and the customer's number.
    // Its address has room for the complement, which the payer's address in type 1 leaves out.
    r.append(registroSicredi(QStringLiteral("Sicredi 400: sacador avalista (tipo 6)"), {
        Fixo(1, 1, QStringLiteral("6")),
        CampoRegistro{2, 15, FormatoCampo::Direita, QStringLiteral("nosso número"), [](const ContextoRegistro &c) {
            return sicrediSicredi(c).NossoNumeroCompleto(*c.titulo); }, {}, true},
        Texto(17, 10, QStringLiteral("seu número"), seuNumeroSicredi),
        Fixo(27, 5, QStringLiteral("00000")),
        Numerico(32, 14, QStringLiteral("CNPJ/CPF do avalista"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }),
        Texto(46, 41, QStringLiteral("avalista"), [](const ContextoRegistro &c) { return TiraAcentos(c.titulo->Sacado().SacadoAvalista.NomeAvalista); }),
        Texto(87, 45, QStringLiteral("endereço do avalista"), [](const ContextoRegistro &c) {
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            return TiraAcentos(QStringList{a.Logradouro, a.Numero, a.Bairro, a.Complemento}.join(u',')); }),
        Texto(132, 20, QStringLiteral("cidade do avalista"), [](const ContextoRegistro &c) { return TiraAcentos(c.titulo->Sacado().SacadoAvalista.Cidade); }),
        Texto(152, 8, QStringLiteral("CEP do avalista"), [](const ContextoRegistro &c) { return c.titulo->Sacado().SacadoAvalista.CEP; }),
        Texto(160, 2, QStringLiteral("UF do avalista"), [](const ContextoRegistro &c) { return c.titulo->Sacado().SacadoAvalista.UF; }),
        Brancos(162, 233),
        sequenciaSicredi(),
    }, [](const ContextoRegistro &c) {
        // All six of these must be filled in or the record is skipped as a whole, since a partial
        // guarantor is not written. Number, district and complement are not tested and may be
        // empty. The loop goes over pointers so that the texts are not copied.
        const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
        for (const QString *s : {&a.NomeAvalista, &a.CNPJCPF, &a.Logradouro, &a.CEP, &a.UF, &a.Cidade})
            if (s->trimmed().isEmpty()) return false;
        return true; }));

    // Written when the second discount has both a value above zero and a date; one without the
    // other leaves the record out. The 19 fixed zeros at column 74 are part of the layout and take
    // nothing from the title.
    r.append(registroSicredi(QStringLiteral("Sicredi 400: segundo desconto (tipo 7)"), {
        Fixo(1, 1, QStringLiteral("7")),
        CampoRegistro{2, 15, FormatoCampo::Direita, QStringLiteral("nosso número"), [](const ContextoRegistro &c) {
            return sicrediSicredi(c).NossoNumeroCompleto(*c.titulo); }, {}, true},
        Texto(17, 10, QStringLiteral("seu número"), seuNumeroSicredi),
        Numerico(27, 14, QStringLiteral("CNPJ/CPF do pagador"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }),
        Numerico(41, 14, QStringLiteral("CNPJ/CPF do avalista"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }),
        Texto(55, 6, QStringLiteral("data do segundo desconto"), [](const ContextoRegistro &c) { return dataDesde2000Sicredi(c.titulo->DataDesconto2); }),
        Numerico(61, 13, QStringLiteral("segundo desconto"), [](const ContextoRegistro &c) { return centavosSicredi(c.titulo->ValorDesconto2); }, true),
        Fixo(74, 19, QString(19, u'0')),
        Brancos(93, 302),
        sequenciaSicredi(),
    }, [](const ContextoRegistro &c) { return c.titulo->ValorDesconto2 > Currency() && c.titulo->DataDesconto2 > TDateTime(); }));

    // Written for each title of a beneficiary that has a PIX key, the test that also sets the "H"
    // in the type 1 record.
    r.append(registroSicredi(QStringLiteral("Sicredi 400: PIX (tipo 8)"), {
        Fixo(1, 1, QStringLiteral("8")),
        Texto(2, 15, QStringLiteral("nosso número"), [](const ContextoRegistro &c) { return sicrediSicredi(c).NossoNumeroCompleto(*c.titulo); }),
        Brancos(17, 1),
        Fixo(18, 1, QStringLiteral("H")),
        Brancos(19, 12),
        Texto(31, 10, QStringLiteral("seu número"), seuNumeroSicredi),
        CampoRegistro{41, 35, FormatoCampo::Direita, QStringLiteral("txid"), [](const ContextoRegistro &c) {
            // The context gives a const title but QrCode() is called on a non-const one, hence the
            // cast. All that is taken here is the txId.
            return const_cast<RIDOzTitulo *>(c.titulo)->QrCode().txId; }, {}, true},
        Brancos(76, 319),
        sequenciaSicredi(),
    }, [](const ContextoRegistro &c) { return !c.cedente.PIX.Chave.isEmpty(); }));
    return r;
}

QList<RegistroCnab> rodape400Sicredi()
{
    // The trailer takes its number from the same run counter as the details, so it comes out as
    // the last line number of the file.
    return {registroSicredi(QStringLiteral("Sicredi 400: trailer"), {
        Fixo(1, 5, QStringLiteral("91748")),
        Numerico(6, 5, QStringLiteral("código do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.CodigoCedente; }),
        Brancos(11, 384),
        sequenciaSicredi(),
    })};
}


// ---------------------------------------------------------------------------------------------------
// CNAB 240

QString digitosSicredi(const QString &s, int largura) { return zerosSicredi(OnlyNumber(s), largura); }
// An unset date becomes eight zeros, so the field keeps its width and holds digits in either case.
QString data8Sicredi(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }
// Decides which of the two sets of CNAB 240 segments a title is written with; see
// segmentos240Sicredi.
bool comPixSicredi(const ContextoRegistro &c) { return !c.cedente.PIX.Chave.isEmpty(); }
// Any person type other than individual or company gives "9". The guarantor's type in segment Q
// does not use this helper, because there the same case has to give "0".
QString inscricaoSicredi(int pessoa) { return pessoa == pFisica ? QStringLiteral("1") : pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("9"); }
// Keeps one character for the one-column digit fields and lets the caller say what an empty value
// becomes: the file header wants "0" for a missing account digit, the batch header a blank.
QString primeiroSicredi(const QString &s, const QString &vazio) { return s.isEmpty() ? vazio : s.left(1); }

RegistroCnab registro240Sicredi(const QString &nome, QList<CampoRegistro> campos, bool maiusculas = true, CondicaoCampo escrever = {})
{
    return RegistroCnab{nome, 240, maiusculas, std::move(campos), std::move(escrever)};
}

// The segments of all titles draw from one counter for the batch, in columns 9 to 13. The batch
// header and both trailers do not use it.
CampoRegistro sequencia240Sicredi()
{
    return Numerico(9, 5, QStringLiteral("sequência no lote"), [](const ContextoRegistro &c) {
        return QString::number(c.execucao.ProximoSequencial()); }, true);
}

QList<RegistroCnab> cabecalho240Sicredi()
{
    // These three sources are shared by the file header and the batch header, so both show the
    // same name, person type and date format. The columns differ, though: the document has 14
    // positions in the file header and 15 in the batch header, which pushes the fields after it
    // one column to the right.
    const FonteCampo nome = [](const ContextoRegistro &c) { return c.cedente.Nome; };
    const FonteCampo tipo = [](const ContextoRegistro &c) { return inscricaoSicredi(c.cedente.TipoInscricao()); };
    const FonteCampo data = [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); };
    return {
        registro240Sicredi(QStringLiteral("Sicredi 240: header de arquivo"), {
            Fixo(1, 8, QStringLiteral("74800000")), Brancos(9, 9),
            Texto(18, 1, QStringLiteral("tipo de inscrição"), tipo),
            Numerico(19, 14, QStringLiteral("CNPJ/CPF"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.CNPJCPF()); }),
            Brancos(33, 20),
            Numerico(53, 5, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }),
            Brancos(58, 1),
            Numerico(59, 12, QStringLiteral("conta"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Conta()); }),
            Texto(71, 1, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return primeiroSicredi(c.cedente.ContaDigito, QStringLiteral("0")); }),
            Texto(72, 1, QStringLiteral("dígito agência/conta"), [](const ContextoRegistro &c) { return primeiroSicredi(c.cedente.DigitoVerificadorAgenciaConta, QString()); }),
            Texto(73, 30, QStringLiteral("nome do beneficiário"), nome),
            Fixo(103, 30, QStringLiteral("SICREDI")), Brancos(133, 10), Fixo(143, 1, QStringLiteral("1")),
            Texto(144, 8, QStringLiteral("data"), data),
            Texto(152, 6, QStringLiteral("hora"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("HHmmss")); }),
            Numerico(158, 6, QStringLiteral("número da remessa"), [](const ContextoRegistro &c) { return QString::number(c.numeroRemessa); }, true),
            Numerico(164, 3, QStringLiteral("versão do layout"), [](const ContextoRegistro &c) { return QString::number(c.banco.Perfil().LayoutVersaoArquivo); }, true),
            Fixo(167, 5, QStringLiteral("01600")), Brancos(172, 69),
        }),
        registro240Sicredi(QStringLiteral("Sicredi 240: header de lote"), {
            Fixo(1, 13, QStringLiteral("74800011R01  ")),
            Numerico(14, 3, QStringLiteral("versão do lote"), [](const ContextoRegistro &c) { return QString::number(c.banco.Perfil().LayoutVersaoLote); }, true),
            Brancos(17, 1),
            Texto(18, 1, QStringLiteral("tipo de inscrição"), tipo),
            Numerico(19, 15, QStringLiteral("CNPJ/CPF"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.CNPJCPF()); }),
            Brancos(34, 20),
            Numerico(54, 5, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }),
            Brancos(59, 1),
            Numerico(60, 12, QStringLiteral("conta"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Conta()); }),
            Texto(72, 1, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return primeiroSicredi(c.cedente.ContaDigito, QString()); }),
            Texto(73, 1, QStringLiteral("dígito agência/conta"), [](const ContextoRegistro &c) { return primeiroSicredi(c.cedente.DigitoVerificadorAgenciaConta, QString()); }),
            Texto(74, 30, QStringLiteral("nome do beneficiário"), nome),
            Brancos(104, 80),
            Numerico(184, 8, QStringLiteral("número da remessa"), [](const ContextoRegistro &c) { return QString::number(c.numeroRemessa); }, true),
            Texto(192, 8, QStringLiteral("data"), data),
            Fixo(200, 8, QStringLiteral("00000000")), Brancos(208, 33),
        }),
    };
}

QString especie240Sicredi(const QString &especie)
{
    // The match is exact, with no trimming or change of case, unlike the CNAB 400 letters. A
    // species outside the table gets "99".
    static const QHash<QString, QString> codigos = {
        {QStringLiteral("DMI"), QStringLiteral("03")}, {QStringLiteral("DSI"), QStringLiteral("05")}, {QStringLiteral("DR"), QStringLiteral("06")},
        {QStringLiteral("LC"), QStringLiteral("07")},  {QStringLiteral("NP"), QStringLiteral("12")},  {QStringLiteral("NPR"), QStringLiteral("13")},
        {QStringLiteral("NS"), QStringLiteral("16")},  {QStringLiteral("RC"), QStringLiteral("17")},  {QStringLiteral("ND"), QStringLiteral("19")},
        {QStringLiteral("BP"), QStringLiteral("32")},
    };
    return codigos.value(especie, QStringLiteral("99"));
}

// Protest (1), negativation (8) or none (3), with its days; 9 for the negativation exclusions.
QString protesto240Sicredi(const ContextoRegistro &c)
{
    const RIDOzTitulo &t = *c.titulo;
    QString codigo = QStringLiteral("3"), dias = QStringLiteral("00");
    // Counts from the due date and refuses more than 99 days, for the reason given in the CNAB 400
    // instruction: two positions cannot hold them. The title's index comes from the run here,
    // since the context is at hand.
    const auto doisDigitos = [&](TDateTime data) {
        const int n = DiasEntre(t.Vencimento(), data);
        if (n > 99)
            throw ERegistroCnab(QStringLiteral("%1: o prazo de %2 dias não cabe nas 2 posições da instrução")
                                    .arg(IdentificarTitulo(&t, c.execucao.IndiceTitulo)).arg(n));
        return zerosSicredi(n, 2);
    };
    // Protest wins when both dates are set. It counts from the first day after the due date, while
    // negativation needs at least three days. Due on the 10th: protest on the 15th gives "105",
    // negativation alone on the 30th gives "820", and negativation on the 12th leaves "300".
    if (t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento()) {
        codigo = QStringLiteral("1");
        dias = doisDigitos(t.DataProtesto());
    } else if (t.DataNegativacao() > TDateTime() && DiasEntre(t.Vencimento(), t.DataNegativacao()) >= 3) {
        codigo = QStringLiteral("8");
        dias = doisDigitos(t.DataNegativacao());
    }
    const QString comando = comandoRemessaSicredi(c);
    // This comes last because it overrides the code chosen above while keeping the days: "820"
    // becomes "920", and a title with no dates gives "900".
    if (comando == QLatin1String("75") || comando == QLatin1String("76")) codigo = QStringLiteral("9");
    return codigo + dias;
}

// Called twice for the layout, once for each value of pix. Each call gives segments P, Q and R,
// and the PIX set adds Y. The two sets are needed because the uppercase setting belongs to the
// record and not to the title.
QList<RegistroCnab> segmentos240Sicredi(bool pix)
{
    // The two sets test opposite answers to the same question, so a title matches exactly one of
    // them and is not written twice.
    const CondicaoCampo quando = [pix](const ContextoRegistro &c) { return comPixSicredi(c) == pix; };
    const bool maiusculas = !pix;  // a PIX key keeps its letters
    // The first 15 columns shared by all segments: the bank and batch prefix, the sequence in the
    // batch, then the segment letter and a blank.
    const auto inicio = [](const QString &letra) {
        return QList<CampoRegistro>{Fixo(1, 8, QStringLiteral("74800013")), sequencia240Sicredi(), Fixo(14, 2, letra + u' ')};
    };
    const CampoRegistro comando = Texto(16, 2, QStringLiteral("comando"), comandoRemessaSicredi);
    // Builds a 15-position amount in cents with start column 0, which is not a real column. Each
    // use must go through em, which returns a copy with the true start.
    const auto centavos15 = [](const QString &nome, std::function<Currency(const RIDOzTitulo &)> f) {
        return Numerico(0, 15, nome, [f](const ContextoRegistro &c) { return centavosSicredi(f(*c.titulo)); }, true);
    };
    const auto em = [](CampoRegistro campo, int p) { campo.inicio = p; return campo; };

    QList<CampoRegistro> p = inicio(QStringLiteral("P"));
    p << comando
      << Numerico(18, 5, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); })
      << Brancos(23, 1)
      << Numerico(24, 12, QStringLiteral("conta"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Conta()); })
      << Texto(36, 1, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return c.cedente.ContaDigito; })
      << Brancos(37, 1)
      << CampoRegistro{38, 20, FormatoCampo::ZerosDireita, QStringLiteral("nosso número"), [](const ContextoRegistro &c) {
             return sicrediSicredi(c).NossoNumeroCompleto(*c.titulo); }, {}, true}
      << Fixo(58, 2, QStringLiteral("11"))
      << Texto(60, 1, QStringLiteral("tipo de documento"), [](const ContextoRegistro &c) { return c.banco.DefineTipoDocumento(); })
      << Texto(61, 2, QStringLiteral("emissão e distribuição"), [](const ContextoRegistro &c) {
             // Two digits answer issuing and delivery together, chosen from who issues the boleto.
             // The default "22" covers every value not named above it, the client's own issue
             // included.
             switch (c.cedente.ResponEmissao) {
             case tbBancoEmite: return QStringLiteral("11");
             case tbBancoReemite: return QStringLiteral("41");
             case tbBancoNaoReemite: return QStringLiteral("52");
             default: return QStringLiteral("22");
             } })
      << Texto(63, 15, QStringLiteral("número do documento"), [](const ContextoRegistro &c) { return c.titulo->NumeroDocumento; })
      << Texto(78, 8, QStringLiteral("vencimento"), [](const ContextoRegistro &c) { return data8Sicredi(c.titulo->Vencimento()); })
      << em(centavos15(QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }), 86)
      << Fixo(101, 5, QStringLiteral("00000")) << Brancos(106, 1)
      << Texto(107, 2, QStringLiteral("espécie"), [](const ContextoRegistro &c) { return especie240Sicredi(c.titulo->EspecieDoc); })
      << Texto(109, 1, QStringLiteral("aceite"), [](const ContextoRegistro &c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); })
      << Texto(110, 8, QStringLiteral("data do documento"), [](const ContextoRegistro &c) { return data8Sicredi(c.titulo->DataDocumento); })
      << Texto(118, 1, QStringLiteral("código de juros"), [](const ContextoRegistro &c) {
             // Code and amount are chosen as a pair. An amount without a code is sent as "1" and
             // the amount field then takes the value per day; no amount and no code gives "3". A
             // code on the title is sent as its first character, and its amount goes out as the
             // title holds it.
             const RIDOzTitulo &t = *c.titulo;
             if (t.ValorMoraJuros > Currency() && t.CodigoMora().isEmpty()) return QStringLiteral("1");
             return primeiroSicredi(t.CodigoMora(), QStringLiteral("3")); })
      << Texto(119, 8, QStringLiteral("data de juros"), [](const ContextoRegistro &c) { return data8Sicredi(c.titulo->DataMoraJuros); })
      << em(centavos15(QStringLiteral("juros"), [](const RIDOzTitulo &t) {
             return t.CodigoMora().isEmpty() ? RIDOzBancoClass::ValorMoraJurosDia(t) : t.ValorMoraJuros; }), 127)
      << Texto(142, 1, QStringLiteral("desconto 1"), [](const ContextoRegistro &c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto); })
      << Texto(143, 8, QStringLiteral("data do desconto 1"), [](const ContextoRegistro &c) {
             // The format is spelled with a lowercase month, which DefineDataDesconto converts
             // before formatting. It answers with eight zeros when there is no dated discount, so
             // the field keeps its width.
             return c.banco.DefineDataDesconto(*c.titulo, QStringLiteral("ddmmyyyy")); })
      << em(centavos15(QStringLiteral("desconto 1"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }), 151)
      << em(centavos15(QStringLiteral("IOF"), [](const RIDOzTitulo &t) { return t.ValorIOF; }), 166)
      << em(centavos15(QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; }), 181)
      << Texto(196, 25, QStringLiteral("seu número"), [](const ContextoRegistro &c) { return c.titulo->SeuNumero; })
      << Texto(221, 3, QStringLiteral("protesto"), protesto240Sicredi)
      << Fixo(224, 16, QStringLiteral("1060090000000000")) << Brancos(240, 1);

    QList<CampoRegistro> q = inicio(QStringLiteral("Q"));
    q << comando
      << Texto(18, 1, QStringLiteral("tipo do pagador"), [](const ContextoRegistro &c) { return inscricaoSicredi(c.titulo->Sacado().Pessoa); })
      << Numerico(19, 15, QStringLiteral("CNPJ/CPF do pagador"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); })
      << Texto(34, 40, QStringLiteral("pagador"), [](const ContextoRegistro &c) { return TiraAcentos(c.titulo->Sacado().NomeSacado); })
      << Texto(74, 40, QStringLiteral("endereço"), [](const ContextoRegistro &c) {
             // Without a number the street stands alone, so no loose comma is left: "Rua A, 10"
             // against "Rua A".
             const RIDOzSacado &s = c.titulo->Sacado();
             return (s.Numero.isEmpty() ? s.Logradouro : s.Logradouro + QStringLiteral(", ") + s.Numero).trimmed(); })
      << Texto(114, 15, QStringLiteral("bairro"), [](const ContextoRegistro &c) { return TiraAcentos(c.titulo->Sacado().Bairro); })
      << Texto(129, 8, QStringLiteral("CEP"), [](const ContextoRegistro &c) { return digitosSicredi(c.titulo->Sacado().CEP, 8); })
      << Texto(137, 15, QStringLiteral("cidade"), [](const ContextoRegistro &c) { return TiraAcentos(c.titulo->Sacado().Cidade); })
      << CampoRegistro{152, 2, FormatoCampo::Direita, QStringLiteral("UF"), [](const ContextoRegistro &c) { return c.titulo->Sacado().UF; }, {}, false}
      << Texto(154, 1, QStringLiteral("tipo do avalista"), [](const ContextoRegistro &c) {
             // A guarantor that is neither an individual nor a company is marked "0", unlike the
             // payer, for whom the same case gives "9".
             const int p = c.titulo->Sacado().SacadoAvalista.Pessoa;
             return p == pFisica ? QStringLiteral("1") : p == pJuridica ? QStringLiteral("2") : QStringLiteral("0"); })
      << Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); })
      << Texto(170, 40, QStringLiteral("avalista"), [](const ContextoRegistro &c) { return TiraAcentos(c.titulo->Sacado().SacadoAvalista.NomeAvalista); })
      << Fixo(210, 3, QStringLiteral("000")) << Brancos(213, 28);

    // Ties the date to its amount: a second or third discount of zero sends a zero date even when
    // the title still has one.
    const auto dataSeValor = [](TDateTime d, Currency v) { return v.isZero() ? QStringLiteral("00000000") : data8Sicredi(d); };
    QList<CampoRegistro> r = inicio(QStringLiteral("R"));
    r << comando
      << Texto(18, 1, QStringLiteral("desconto 2"), [](const ContextoRegistro &c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto2); })
      << Texto(19, 8, QStringLiteral("data do desconto 2"), [dataSeValor](const ContextoRegistro &c) { return dataSeValor(c.titulo->DataDesconto2, c.titulo->ValorDesconto2); })
      << em(centavos15(QStringLiteral("desconto 2"), [](const RIDOzTitulo &t) { return t.ValorDesconto2; }), 27)
      << Texto(42, 1, QStringLiteral("desconto 3"), [](const ContextoRegistro &c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto3); })
      << Texto(43, 8, QStringLiteral("data do desconto 3"), [dataSeValor](const ContextoRegistro &c) { return dataSeValor(c.titulo->DataDesconto3, c.titulo->ValorDesconto3); })
      << em(centavos15(QStringLiteral("desconto 3"), [](const RIDOzTitulo &t) { return t.ValorDesconto3; }), 51)
      << Fixo(66, 1, QStringLiteral("2"))
      << Texto(67, 8, QStringLiteral("data da multa"), [](const ContextoRegistro &c) { return data8Sicredi(c.titulo->DataMulta); })
      << Numerico(75, 15, QStringLiteral("multa"), [](const ContextoRegistro &c) {
             // Two implied decimals again: 2% gives 200. A fine of zero gives an empty text and
             // leaves the field to its numeric padding.
             const Decimal m = c.titulo->PercentualMulta;
             return m > Decimal() ? QString::number(static_cast<qlonglong>((m * Decimal::fromInt(100)).roundTo(0).wholeUnits())) : QString(); }, true)
      << Brancos(90, 10)
      << Texto(100, 40, QStringLiteral("mensagem 1"), [](const ContextoRegistro &c) { return c.titulo->Mensagem.value(0).left(40); })
      << Texto(140, 40, QStringLiteral("mensagem 2"), [](const ContextoRegistro &c) { return c.titulo->Mensagem.value(1).left(40); })
      << Brancos(180, 20) << Fixo(200, 16, QStringLiteral("0000000000000000")) << Brancos(216, 1)
      << Fixo(217, 12, QStringLiteral("000000000000")) << Brancos(229, 2) << Fixo(231, 1, QStringLiteral("0")) << Brancos(232, 9);

    // The names differ between the two sets so that a message quoting the record name shows which
    // of them was being written.
    QList<RegistroCnab> segmentos = {
        registro240Sicredi(QStringLiteral("Sicredi 240: segmento P") + (pix ? QStringLiteral(" (PIX)") : QString()), p, maiusculas, quando),
        registro240Sicredi(QStringLiteral("Sicredi 240: segmento Q") + (pix ? QStringLiteral(" (PIX)") : QString()), q, maiusculas, quando),
        registro240Sicredi(QStringLiteral("Sicredi 240: segmento R") + (pix ? QStringLiteral(" (PIX)") : QString()), r, maiusculas, quando),
    };
    if (pix) {
        // Segment Y carries the beneficiary's PIX key at column 82 and the txid at 159. The return
        // uses the same two places, but the reader takes a url from the first. It is built without
        // uppercasing, as the key and the txid must keep their letters.
        QList<CampoRegistro> y = inicio(QStringLiteral("Y"));
        y << Fixo(16, 4, QStringLiteral("0104")) << Brancos(20, 62)
          << Texto(82, 77, QStringLiteral("chave PIX"), [](const ContextoRegistro &c) { return c.cedente.PIX.Chave; })
          << CampoRegistro{159, 35, FormatoCampo::Brancos, QStringLiteral("txid"), [](const ContextoRegistro &c) {
                 return const_cast<RIDOzTitulo *>(c.titulo)->QrCode().txId; }, {}, true}
          << Brancos(194, 47);
        segmentos << registro240Sicredi(QStringLiteral("Sicredi 240: segmento Y"), y, false, quando);
    }
    return segmentos;
}

QList<RegistroCnab> rodape240Sicredi()
{
    // The run's count is taken as the segments alone, so the batch trailer adds its own header and
    // trailer (2) and the file trailer also adds those of the file (4). One title with P, Q and R
    // gives 5 and 7. The fixed "000001" is the number of batches: the file has a single one.
    return {
        registro240Sicredi(QStringLiteral("Sicredi 240: trailer de lote"), {
            Fixo(1, 8, QStringLiteral("74800015")), Brancos(9, 9),
            Numerico(18, 6, QStringLiteral("registros do lote"), [](const ContextoRegistro &c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
            Zeros(24, 92), Brancos(116, 125),
        }),
        registro240Sicredi(QStringLiteral("Sicredi 240: trailer de arquivo"), {
            Fixo(1, 8, QStringLiteral("74899999")), Brancos(9, 9), Fixo(18, 6, QStringLiteral("000001")),
            Numerico(24, 6, QStringLiteral("registros do arquivo"), [](const ContextoRegistro &c) { return QString::number(c.execucao.QtdRegsLote + 4); }, true),
            Fixo(30, 6, QStringLiteral("000000")), Brancos(36, 205),
        }),
    };
}

std::shared_ptr<const DeclaracaoBanco> declaracaoSicredi()
{
    // Built once, on first use, and shared by every Sicredi object. The functions stored in it
    // must therefore read the beneficiary and the title from their arguments and keep nothing of a
    // single bank or title.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoSicredi");
        p.Nome = QStringLiteral("Sicredi");
        p.Numero = 748;
        p.Digito = 10;
        p.TamanhoMaximoNossoNum = 5;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 5;
        p.TamanhoCarteira = 1;
        p.CodigosMoraAceitos = QStringLiteral("AB0123");
        p.CodigosGeracaoAceitos = QStringLiteral("23456789");
        p.LayoutVersaoArquivo = 81;
        p.LayoutVersaoLote = 40;

        d->digitoNossoNumero = RegraDigito{};  // modulo 11, weights 2 to 9, remainders 0 and 1 give 0
        // The text the check digit is worked out on. The weights go by position, so order and
        // widths matter: agency "0101", digit "02", beneficiary "12345", year "26", generation "2"
        // and number 5001 give "0101021234526205001", 19 digits. The year is that of the document
        // date, so changing the date of an issued title changes its number.
        d->documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + zerosSicredi(c.AgenciaDigito, 2) + zerosSicredi(c.CodigoCedente, 5) +
                   t->DataDocumento.toString(QStringLiteral("yy")) + t->CodigoGeracao() + t->NossoNumero().right(5);
        };
        // Builds the 25 digits of the free field: modality (1), "1", the nosso número (9), agency
        // (4), agency digit (2), beneficiary (5), "10", and last a modulus-11 digit over the 24
        // before it. An empty modality counts as "1". The length depends on the nosso número being
        // complete: with a number still to be given by the bank those nine digits are missing.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            const QString modalidade = c.Modalidade.trimmed();
            QString livre = (modalidade.isEmpty() ? QStringLiteral("1") : modalidade.left(1)) + QStringLiteral("1") +
                            static_cast<const RIDOzBancoSicredi &>(b).NossoNumeroCompleto(*t) +
                            zerosSicredi(OnlyNumber(c.Agencia()), 4) + zerosSicredi(c.AgenciaDigito, 2) +
                            zerosSicredi(OnlyNumber(c.CodigoCedente), 5) + QStringLiteral("10");
            return livre + QString::number(CalcularDigito(livre, 2, 9, 0, frModulo11).digito);
        };
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            return QStringLiteral("Pagável preferencialmente nas cooperativas de crédito do %1").arg(b.Nome());
        });
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // When the bank issues the boleto, a blank or all-zero number means the bank will
            // assign it, so the field stays empty and no check digit is made up for it. With any
            // other issuer the number is formatted as it stands.
            if (b.Cedente().ResponEmissao == tbBancoEmite) {
                const QString nn = t->NossoNumero().trimmed();
                if (nn.isEmpty() || nn == QLatin1String("00000")) return QString();
            }
            // Number 5001 of 2026 with generation "2" and check digit 5 gives "26/205001-5".
            // NossoNumeroCompleto strips the two separators, which leaves the nine digits
            // "262050015" used in the files.
            return t->DataDocumento.toString(QStringLiteral("yy")) + u'/' + t->CodigoGeracao() + t->NossoNumero().right(5) +
                   u'-' + b.CalcularDigitoVerificador(*t);
        });
        // Agency, agency digit and beneficiary code separated by dots, for example
        // "0101.02.12345". The last two are padded, so a short code keeps its width.
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + u'.' + zerosSicredi(c.AgenciaDigito, 2) + u'.' + zerosSicredi(c.CodigoCedente, 5);
        });

        // A return gives the number as written: year, generation byte, the five digits of the
        // sequence and its check digit ("262050015" for 5001).
        const NossoNumeroRetorno doRetorno{1, false, 5};
        d->layouts.append(LayoutEscrito(c400, detalhe400Sicredi(), cabecalho400Sicredi(), rodape400Sicredi()));
        // Both sets of segments go into one layout, and their opposite conditions pick one for
        // each title.
        d->layouts.append(LayoutEscrito(c240, segmentos240Sicredi(false) + segmentos240Sicredi(true), cabecalho240Sicredi(), rodape240Sicredi()));
        // Runs after both appends, since it reaches only the layouts already in the list. The two
        // returns give the number in the same form.
        for (LayoutBanco &l : d->layouts) l.nossoNumeroRetorno = doRetorno;
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("sicredi"));
        return d;
    }();
    return d;
}

std::shared_ptr<const TabelaCodigos> motivosSicredi(RIDOzLayoutRemessa layout)
{
    // Each table is loaded once and shared. A layout other than c240 gets the CNAB 400 reasons.
    static const auto m400 = TabelaCodigos::Embutida(QStringLiteral("sicredi-motivos400"));
    static const auto m240 = TabelaCodigos::Embutida(QStringLiteral("sicredi-motivos240"));
    return layout == c240 ? m240 : m400;
}

}  // namespace

// The object holds no data of its own from here: what is special to the bank sits in the shared
// declaration and in the overrides below.
RIDOzBancoSicredi::RIDOzBancoSicredi(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoSicredi()) {}

QString RIDOzBancoSicredi::NossoNumeroCompleto(const RIDOzTitulo &t) const
{
    // Keeps the digits of the printed number, nine in all: "26/205001-5" gives "262050015". It is
    // empty when the printed field is empty, that is, when the bank has yet to assign the number.
    return OnlyNumber(MontarCampoNossoNumero(t));
}

QString RIDOzBancoSicredi::TipoCobranca() const
{
    bool ok = false;
    const int n = Cedente().Modalidade.trimmed().toInt(&ok);
    // A modality that is blank or not a number counts as kind "A", as does 1 in any spelling, such
    // as "01". Any other number, zero included, is kind "C".
    return (!ok || n == 1) ? QStringLiteral("A") : QStringLiteral("C");
}

// The date is given only when value and date are both set and the discount is one that runs to a
// given date, fixed or percentage. In all other cases the answer is as many zeros as the format
// has characters, so "ddmmyyyy" gives eight.
QString RIDOzBancoSicredi::DefineDataDesconto(const RIDOzTitulo &t, const QString &formato) const
{
    if (t.ValorDesconto > Currency() && t.DataDesconto > TDateTime() &&
        (t.TipoDesconto == tdValorFixoAteDataInformada || t.TipoDesconto == tdPercentualAteDataInformada)) {
        // The replace works on a copy, as the parameter is const. Callers write the month as "mm",
        // which Qt would read as minutes.
        QString qt = formato;
        return t.DataDesconto.toString(qt.replace(QLatin1String("mm"), QLatin1String("MM")));
    }
    return QString(formato.size(), u'0');
}

QString RIDOzBancoSicredi::TipoDescontoToString(RIDOzTipoDesconto tipo) const
{
    // The letters belong to CNAB 400; other layouts use the base class's codes. The answer thus
    // depends on the layout in force at the time of the call. Within CNAB 400 the three percentage
    // types give "B" and all others, a title without discount included, give "A".
    if (LayoutAtual() != c400) return RIDOzBancoClass::TipoDescontoToString(tipo);
    const bool percentual = tipo == tdPercentualAteDataInformada || tipo == tdPercentualSobreValorNominalDiaCorrido ||
                            tipo == tdPercentualSobreValorNominalDiaUtil;
    return percentual ? QStringLiteral("B") : QStringLiteral("A");
}

QString RIDOzBancoSicredi::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // Goes through the text overload, because the reason codes of this bank may contain letters
    // and one lookup has to serve both.
    return CodMotivoRejeicaoToDescricao(tipo, QString::number(codigo));
}

QString RIDOzBancoSicredi::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    // A text that starts with " - " is the fallback of the occurrence's table: it follows the code.
    const QString texto = motivosSicredi(LayoutAtual())->Motivo(tipo, codigo);
    // A text without that prefix is complete and is returned as it is. Otherwise the code goes in
    // front, padded to two digits when it is a number: "7" gives "07" and then the text, while
    // "B4" stays "B4".
    if (!texto.startsWith(QLatin1String(" - "))) return texto;
    const QString c = codigo.trimmed();
    bool numero = false;
    c.toInt(&numero);
    return (numero ? c.rightJustified(2, u'0') : c) + texto;
}

QString RIDOzBancoSicredi::CompOcorrenciaOutrosDadosToDescricao(RIDOzComplementoOcorrenciaOutrosDados c) const
{
    // A complement without a description of its own falls out of the switch and gives an empty
    // text.
    switch (c) {
    case TCompDesconto: return QStringLiteral("Desconto");
    case TCompJurosDia: return QStringLiteral("Juros por dia");
    case TCompDescontoDiasAntecipacao: return QStringLiteral("Desconto por dia de antecipação ");
    case TCompDataLimiteDesconto: return QStringLiteral("Data limite para concessão de desconto");
    case TCompCancelaProtestoAutomatico: return QStringLiteral("Cancelamento de protesto automático ");
    case TCompCarteiraCobranca: return QStringLiteral("Carteira de cobrança");
    case TCompCancelaNegativacaoAutomatica: return QStringLiteral("Cancelamento de negativação automática");
    }
    return {};
}

QString RIDOzBancoSicredi::CompOcorrenciaOutrosDadosToCodigo(RIDOzComplementoOcorrenciaOutrosDados c) const
{
    // The letter is picked by the numeric value of the enumerator, 0 to 6 for "A" to "G", so
    // reordering the enum would change what is sent. A value outside that range gives a blank, and
    // the range is tested before the array is read.
    static const char *const codigos = "ABCDEFG";
    const int i = static_cast<int>(c);
    return i >= 0 && i < 7 ? QString(QLatin1Char(codigos[i])) : QStringLiteral(" ");
}

QString RIDOzBancoSicredi::CalcularNomeArquivoRemessa() const
{
    const RIDOzBoleto &b = Boleto();
    const QString dir = QDir::cleanPath(b.DirArqRemessa.isEmpty() ? QStringLiteral(".") : b.DirArqRemessa);
    // A name set by the user wins and is returned even if such a file exists, so the numbering
    // below does not apply to it.
    if (!b.NomeArqRemessa.isEmpty()) return dir + u'/' + b.NomeArqRemessa;
    const TDateTime hoje = b.Agora();
    // One character for the month: 1 to 9, then "O", "N" and "D". For beneficiary 12345 on 7
    // October the base name is "12345O07".
    static const char meses[] = "123456789OND";
    const QString base = dir + u'/' + Cedente().CodigoCedente.left(5) + QLatin1Char(meses[hoje.toQDate().month() - 1]) +
                         hoje.toString(QStringLiteral("dd"));
    // Ten names a day: ".crm" first, then ".rm2" to ".rm9", and ".rm0" as the tenth. The first one
    // not on disk is taken. Nothing is created here, so asking again before the file is written
    // gives the same name.
    QStringList candidatos{base + QStringLiteral(".crm")};
    for (int n = 2; n <= 9; ++n) candidatos << base + QStringLiteral(".rm") + QString::number(n);
    candidatos << base + QStringLiteral(".rm0");
    for (const QString &nome : candidatos)
        if (!QFileInfo::exists(nome)) return nome;
    throw Exception(QStringLiteral("Número máximo de 10 arquivos de remessa alcançado"));
}

void RIDOzBancoSicredi::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    // An empty file gives an empty header, and the -1 passed as the fallback cannot equal the bank
    // number, so it is refused here before any title is made.
    if (LeituraRetorno::Inteiro(header.mid(76, 3), -1) != Numero())
        throw Exception(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + NomeNasMensagens());

    // These offsets are the header's columns less one: 32 for the document, 27 for the beneficiary
    // code, 111 for the file number and 95 for the date.
    const QString cnpj = header.mid(31, 14).trimmed();
    const QString codigo = header.mid(26, 5).trimmed();
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(110, 7));
    const QDate data = QDate::fromString(header.mid(94, 8), QStringLiteral("yyyyMMdd"));
    leitura.DataArquivo = data.isValid() ? TDateTime::fromQDate(data) : TDateTime();

    // The file is compared with the configured beneficiary unless the user asked to take the
    // beneficiary from the file.
    if (!b.LeCedenteRetorno) {
        // Both codes are brought to five digits, so a configured "123" matches "00123" in the
        // file.
        if (zerosSicredi(OnlyNumber(codigo), 5) != zerosSicredi(OnlyNumber(Cedente().CodigoCedente), 5))
            throw Exception(QStringLiteral("Agencia\\Conta do arquivo inválido"));
        const QString digitosSicredi = OnlyNumber(cnpj);
        // The documents are compared as numbers, which makes leading zeros irrelevant: a CPF
        // padded to 14 positions still matches the 11 digits configured. A file that carries zeros
        // there is not checked.
        if (digitosSicredi.toLongLong() != 0 && digitosSicredi.toLongLong() != OnlyNumber(Cedente().CNPJCPF()).toLongLong())
            throw Exception(QStringLiteral("CNPJ\\CPF: %1 do arquivo não corresponde aos dados do Cedente!").arg(cnpj));
    }

    // The file's beneficiary, kept apart from the configured one.
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.TipoInscricao = pJuridica;
    ca.CNPJCPF = cnpj;
    // The file does not say which document it holds, so it is worked out: a value that fails as a
    // CNPJ is taken as a CPF and read from the last 11 of the 14 positions. A field beginning with
    // ten zeros is left as it is.
    if (!cnpj.startsWith(QLatin1String("0000000000")) && !VIRaValidador::ValidarCNPJ(cnpj).isEmpty()) {
        ca.CNPJCPF = cnpj.mid(3, 11);
        ca.TipoInscricao = pFisica;
    }
    ca.CodigoCedente = codigo;

    leitura.TamanhoNossoNumero = 9;
    // The first line is the header and the last is taken as the trailer, so neither is read as a
    // title. Warnings use i + 1, the line number as seen in an editor.
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        if (linha.startsWith(u'8')) {
            // A PIX record carries no title of its own here: it belongs to the last one read, so
            // its place in the file matters. Before any title there is nothing to attach it to,
            // and the reader warns and goes on.
            RIDOzTitulo *t = leitura.UltimoTitulo();
            if (!t) {
                leitura.Avisar(i + 1, QStringLiteral("registro tipo 8 (PIX) antes de qualquer título, ignorado"));
                continue;
            }
            const QString txId = linha.mid(20, 35).trimmed(), url = linha.mid(56, 77).trimmed();
            // Both the url and the txid are needed to build the QR Code; with either missing the
            // title is kept and only the PIX data is dropped.
            if (txId.isEmpty() || url.isEmpty()) {
                leitura.Avisar(i + 1, QStringLiteral("registro tipo 8 (PIX) sem url ou txid, ignorado"));
                continue;
            }
            // The payload is built and checked from the url; the file's ids are kept even when it fails.
            try {
                t->QrCode().PIXQRCodeDinamico(url, txId, *t);
            } catch (const Exception &e) {
                t->QrCode().txId = txId;
                t->QrCode().url = url;
                leitura.Avisar(i + 1, QStringLiteral("registro tipo 8 (PIX): QR Code não montado: %1").arg(QString::fromUtf8(e.what())));
            }
            continue;
        }
        if (!linha.startsWith(u'1')) {
            leitura.Avisar(i + 1, QStringLiteral("registro tipo \"%1\" desconhecido, ignorado").arg(linha.left(1)));
            continue;
        }
        RIDOzTitulo &t = *leitura.NovoTitulo();
        // Column 14 tells the two forms of the record apart. With "1" or "A" the nosso número has
        // 15 positions and due date, species, fees and up to five reasons are read. Otherwise it
        // has 9 positions, those other fields are passed over and one reason is read.
        const QString carteira = linha.mid(13, 1);
        const bool completo = carteira == QLatin1String("1") || carteira == QLatin1String("A");
        t.setCarteira(carteira);
        t.setNossoNumeroComLargura(completo ? linha.mid(47, 15) : linha.mid(47, 9), 9);
        // This must come before the reasons are read: their descriptions are looked up by the
        // title's original occurrence. The code it returns is compared with 19 further down.
        const int ocorrencia = DefinirOcorrenciaRetorno(*this, leitura, t, linha.mid(108, 2));
        // A date of zeros or blanks is skipped, and the title keeps whatever date it had.
        if (LeituraRetorno::Inteiro(linha.mid(110, 6)) > 0) t.DataOcorrencia = leitura.DataDDMMAA(linha.mid(110, 6));
        t.SeuNumero = linha.mid(116, 10);
        t.NumeroDocumento = t.SeuNumero;
        if (completo && LeituraRetorno::Inteiro(linha.mid(146, 6)) > 0) t.setVencimento(leitura.DataDDMMAA(linha.mid(146, 6)));
        t.setValorDocumento(LeituraRetorno::Centavos(QStringView(linha).mid(152, 13)));
        if (completo) {
            // The current species goes in as the fallback, so an unknown letter does not erase it.
            t.EspecieDoc = especieDaLetraSicredi(linha.mid(174, 1), t.EspecieDoc);
            t.ValorDespesaCobranca = LeituraRetorno::Centavos(QStringView(linha).mid(175, 13));
            t.ValorOutrasDespesas = LeituraRetorno::Centavos(QStringView(linha).mid(188, 13));
        }
        // Five amounts of 13 digits in cents follow one another from offset 227 to 291. The amount
        // paid has no column of its own here and repeats the amount received.
        t.ValorAbatimento = LeituraRetorno::Centavos(QStringView(linha).mid(227, 13));
        t.ValorDesconto = LeituraRetorno::Centavos(QStringView(linha).mid(240, 13));
        t.ValorRecebido = LeituraRetorno::Centavos(QStringView(linha).mid(253, 13));
        t.ValorPago = t.ValorRecebido;
        t.ValorMoraJuros = LeituraRetorno::Centavos(QStringView(linha).mid(266, 13));
        t.ValorOutrosCreditos = LeituraRetorno::Centavos(QStringView(linha).mid(279, 13));
        // The credit date is written year first, unlike the six-digit dates earlier in the same
        // line. A value that is not a real date leaves the title's credit date untouched.
        const QString credito = linha.mid(328, 8);
        if (LeituraRetorno::Inteiro(credito) > 0) {
            const QDate d = QDate::fromString(credito, QStringLiteral("yyyyMMdd"));
            if (d.isValid()) t.DataCredito = TDateTime::fromQDate(d);
        }
        // Occurrence 19 carries one letter at column 295 in place of the reason codes: "A" is
        // described as accepted and any other as discarded. The continue keeps the reason columns
        // from being read as well.
        if (ocorrencia == 19) {
            const QString c = linha.mid(294, 1);
            t.MotivoRejeicaoComando.append(c);
            t.DescricaoMotivoRejeicaoComando.append(c == QLatin1String("A") ? QStringLiteral("A - Aceito") : QStringLiteral("D - Desprezado"));
            continue;
        }
        // The reasons are pairs of characters from column 319 on. The first is kept even when it
        // is blank or "00", so each title has at least one entry; later ones are skipped when
        // empty. Code and description are appended together, which keeps the two lists matched by
        // index.
        for (int k = 0; k < (completo ? 5 : 1); ++k) {
            const QString m = linha.mid(318 + 2 * k, 2);
            if (k > 0 && (m.trimmed().isEmpty() || m == QLatin1String("00"))) continue;
            t.MotivoRejeicaoComando.append(m);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m));
        }
    }
}

void RIDOzBancoSicredi::LerRetorno240(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    if (LeituraRetorno::Inteiro(header.mid(0, 3), -1) != Numero())
        throw Exception(u'"' + b.NomeArqRetorno + QStringLiteral("\" não é um arquivo de retorno do(a) ") + Nome().toUpper());

    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.Nome = header.mid(72, 30).trimmed();
    // The width to read follows the configured beneficiary's person type: a CNPJ fills the 14
    // positions, and a CPF is the last 11 of them.
    const bool juridica = Cedente().TipoInscricao() == pJuridica;
    ca.CNPJCPF = juridica ? header.mid(18, 14) : header.mid(21, 11);
    ca.CodigoCedente = header.mid(32, 5).trimmed();
    ca.Agencia = header.mid(53, 4).trimmed();
    ca.AgenciaDigito = header.mid(57, 1).trimmed();
    ca.Conta = header.mid(58, 12).trimmed();
    ca.ContaDigito = header.mid(70, 1).trimmed();
    ca.TipoInscricao = pJuridica;
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(157, 6));
    leitura.DataArquivo = LeituraRetorno::DataDDMMAAAA(header.mid(143, 8));
    const QString lote = linhas.value(1);
    // The credit date comes from the batch header, column 200, where the remittance writes zeros.
    // Its day is looked at first, and a blank or "00" means there is no date to convert.
    const QString credito = lote.mid(199, 2);
    if (!credito.trimmed().isEmpty() && credito != QLatin1String("00")) leitura.DataCreditoLanc = LeituraRetorno::DataDDMMAAAA(lote.mid(199, 8));

    ValidarDadosRetorno(ca.Agencia, ca.CodigoCedente, true, QString());
    const QString documento = OnlyNumber(ca.CNPJCPF);
    // The same numeric comparison as in the CNAB 400 reader: leading zeros do not count, and a
    // document of zeros is not checked.
    if (!b.LeCedenteRetorno && documento.toLongLong() != 0 && documento.toLongLong() != OnlyNumber(Cedente().CNPJCPF()).toLongLong())
        throw Exception(QStringLiteral("CNPJ\\CPF: %1 do arquivo não corresponde aos dados do Cedente!").arg(ca.CNPJCPF));

    // The nosso número with its check digit, as the CNAB 400 return gives it: one title reads alike
    // from both layouts.
    leitura.TamanhoNossoNumero = 9;
    const int larguraNN = 9;
    RIDOzTitulo *atual = nullptr;  // the title of the last T, until a segment of another title
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        const QChar registroSicredi = linha.at(7);
        // Types 1 and 5 are the batch header and trailer. They are expected and skipped without a
        // warning.
        if (registroSicredi == u'1' || registroSicredi == u'5') continue;
        const QChar segmento = linha.at(13);
        if (registroSicredi != u'3' || (segmento != u'T' && segmento != u'U' && segmento != u'Y')) {
            leitura.Avisar(i + 1, QStringLiteral("registro \"%1\" desconhecido, ignorado").arg(QString(registroSicredi) + segmento));
            continue;
        }
        // Segments U and Y have no title of their own and fill the one opened by the last T. One
        // that comes before any T is reported and skipped.
        if (segmento != u'T') {
            if (!atual) {
                leitura.Avisar(i + 1, QStringLiteral("segmento %1 sem o seu segmento T, ignorado").arg(segmento));
                continue;
            }
            if (segmento == u'U') {
                RIDOzTitulo &t = *atual;
                const QStringView l(linha);
                LerValoresSegmentoU(t, linha);
                t.DataOcorrencia = LeituraRetorno::DataDDMMAAAA(l.mid(137, 8));
                // When the day of the credit date is blank, the title takes the occurrence date in
                // its place, so after a segment U both dates come from the file.
                t.DataCredito = linha.mid(145, 2).trimmed().isEmpty() ? t.DataOcorrencia : LeituraRetorno::DataDDMMAAAA(l.mid(145, 8));
            } else {
                const QString url = linha.mid(81, 77).trimmed(), txId = linha.mid(158, 35).trimmed();
                // A segment Y without a url has no PIX data for this reader and is passed over in
                // silence. A url without a txid is an incomplete PIX record, so that case is
                // reported.
                if (url.isEmpty()) continue;
                if (txId.isEmpty()) {
                    leitura.Avisar(i + 1, QStringLiteral("segmento Y (PIX) sem txid, ignorado"));
                    continue;
                }
                // As in CNAB 400, a payload that cannot be built does not stop the file: the url
                // and the txid are still stored, and a warning tells the user why.
                try {
                    atual->QrCode().PIXQRCodeDinamico(url, txId, *atual);
                } catch (const Exception &e) {
                    atual->QrCode().txId = txId;
                    atual->QrCode().url = url;
                    leitura.Avisar(i + 1, QStringLiteral("segmento Y (PIX): QR Code não montado: %1").arg(QString::fromUtf8(e.what())));
                }
            }
            continue;
        }
        RIDOzTitulo &t = *leitura.NovoTitulo();
        // From here on the segments U and Y that follow are written into this title, until the
        // next T replaces it.
        atual = &t;
        // Sets the occurrence first, as the reason descriptions at the end of the segment depend
        // on it.
        DefinirOcorrenciaRetorno(*this, leitura, t, linha.mid(15, 2));
        t.setNossoNumeroComLargura(linha.mid(37, larguraNN).trimmed(), 9);
        t.setCarteira(linha.mid(57, 1));
        t.NumeroDocumento = linha.mid(58, 15).trimmed();
        t.setVencimento(LeituraRetorno::DataDDMMAAAA(linha.mid(73, 8)));
        t.setValorDocumento(LeituraRetorno::Centavos(QStringView(linha).mid(81, 15)));
        t.SeuNumero = linha.mid(105, 25).trimmed();
        const QString tipo = linha.mid(132, 1);
        t.Sacado().Pessoa = tipo == QLatin1String("1") ? pFisica : tipo == QLatin1String("2") ? pJuridica : pOutras;
        // The document is right-aligned in 15 positions that end at column 148. A CPF is therefore
        // cut from offset 137 (11), a CNPJ from 134 (14), and any other type takes the whole field
        // from 133.
        t.Sacado().CNPJCPF = t.Sacado().Pessoa == pFisica ? linha.mid(137, 11) : t.Sacado().Pessoa == pJuridica ? linha.mid(134, 14) : linha.mid(133, 15);
        t.Sacado().NomeSacado = linha.mid(148, 40).trimmed();
        t.ValorDespesaCobranca = LeituraRetorno::Centavos(QStringView(linha).mid(198, 15));
        // Up to five reasons of two characters. Blank ones are skipped here, the first included,
        // so a title without reasons keeps both lists empty.
        for (int k = 0; k < 5; ++k) {
            const QString m = linha.mid(213 + 2 * k, 2);
            if (m.trimmed().isEmpty()) continue;
            t.MotivoRejeicaoComando.append(m);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m));
        }
    }
}

void RegistrarBancoSicredi()
{
    // Ties the cobSicred code to a function that makes a new object for the given owner. The
    // caller gets the ownership through the unique_ptr, and the declaration behind the object is
    // not built until the first one is made.
    RegistrarBanco(cobSicred, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoSicredi>(owner); });
}
