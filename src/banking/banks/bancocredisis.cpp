/*
 * Writes CrediSIS remittances in CNAB 400 and CNAB 240 and reads the bank's returns in both
 * layouts. Each record is a list of positioned fields whose callbacks take their text from the
 * bank, beneficiary and title in the ContextoRegistro they are given. One static declaration
 * gathers the records, the digit rule and the code tables, and the constructor hands it to the
 * base class. NossoNumero20 is the common source of the twenty-digit number for the free field,
 * the slip and both layouts. Reading a return sets m_leitura400Antiga first, because
 * TabelaDoLayout uses it to pick the code table.
 */
#include "banking/banks/bancocredisis.h"

#include "banking/banks/bancobrasil.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;
using VIRaUtil::TiraAcentos;

namespace {

using C = const ContextoRegistro &;

// The cast is unchecked. It holds because these records go only into the declaration that
// RIDOzBancoCredisis's own constructor passes on; putting one of them in another bank's layout
// would make it undefined behaviour.
const RIDOzBancoCredisis &credisis(C c) { return static_cast<const RIDOzBancoCredisis &>(c.banco); }
QString convenioCredisis(C c) { return c.cedente.Convenio.trimmed(); }
QString movimentoCredisis(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }
// The field is one position wide, so only the first character of a longer digit is kept, and a
// blank one goes out as "0" instead of leaving the position empty.
QString digitoContaCredisis(C c) { return c.cedente.ContaDigito.trimmed().isEmpty() ? QStringLiteral("0") : c.cedente.ContaDigito.trimmed().left(1); }
// Anything other than pJuridica is sent as "1", so a new kind of person would go out as a CPF
// unless it is given its own case.
QString inscricao240Credisis(C c) { return c.cedente.TipoInscricao() == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); }
// Both comparisons are strict: an unset protest date does not count, nor does one on or before the
// due date. The day counts further down are therefore taken only from a protest date that comes
// after the due date.
bool protestoDepoisCredisis(const RIDOzTitulo &t) { return t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento(); }
bool multaCredisis(const RIDOzTitulo &t) { return t.PercentualMulta > Decimal(); }

// The species as the bank codes a few; any other as written.
QString especieCredisis(const QString &e, bool cnab240)
{
    static const QHash<QString, QString> m400 = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"ME", "21"}, {"NF", "23"}};
    static const QHash<QString, QString> m240 = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"NE", "21"}, {"NF", "23"}};
    // The lookup is exact, with no trimming or change of case: "DMI" gives "03", while "dmi" or
    // "DM" comes back unchanged. especie400Credisis is stricter: it normalises the text first and
    // refuses what it does not know.
    return (cnab240 ? m240 : m400).value(e, e);
}

// ----- CNAB 400, the bank's layout 1.1 (June 2017)

const TabelaCodigos &tabela400Credisis()
{
    // The static owner keeps the table alive for the rest of the run, so the reference returned
    // stays valid and the table is loaded only on the first call.
    static const auto t = TabelaCodigos::Embutida(QStringLiteral("credisis400"));
    return *t;
}

// "01" a CPF, "02" a CNPJ, in the beneficiary's, the payer's and the guarantor's fields.
QString inscricaoCredisis(RIDOzPessoa p) { return p == pJuridica ? QStringLiteral("02") : QStringLiteral("01"); }
// The layout takes letters and digits only: names and addresses without accents.
QString semAcentoCredisis(const QString &s) { return TiraAcentos(s.trimmed()).toUpper(); }
// Amounts and rates of the optional detail in four decimal places.
QString quatroCasasCredisis(Currency v) { return TextoCentavos(v) + QStringLiteral("00"); }
// Rates reach four decimal places by being multiplied by 100 before PercentualX100 scales them
// again, so 2.5 goes as 25000 and a third or fourth decimal is kept. The Currency overload gets
// the same scale by adding "00" to the cents: 1.50 is "150" and then "15000".
QString quatroCasasCredisis(const Decimal &v) { return PercentualX100(v * 100); }
// toRemessaBaixar is the command treated as a cancellation here, and the detail leaves the amount
// blank for it.
bool cancelamentoCredisis(C c) { return c.titulo->OcorrenciaOriginal.Tipo == toRemessaBaixar; }

// The operation of the detail: inclusion 01, write-off 02, cancellation 03 and a change of data 04;
// any other command is refused, never sent as an inclusion.
QString operacao400Credisis(C c)
{
    const RIDOzTipoOcorrencia tipo = c.titulo->OcorrenciaOriginal.Tipo;
    // The refusal below rests on TipoOcorrenciaToCodRemessa returning an empty text for a command
    // the CNAB 400 table lacks. If it fell back to a default code, an unsupported command would go
    // out as some other operation.
    const QString codigo = c.banco.TipoOcorrenciaToCodRemessa(tipo);
    if (codigo.isEmpty())
        throw RecusaTitulo(c, QStringLiteral("o comando %1 não existe no CNAB 400 do CrediSIS, que aceita só inclusão, baixa manual, "
                                             "cancelamento e alteração de dados").arg(NomeMembro(tipo)));
    return codigo;
}

// The bank's species codes; a duplicate without "I" is the bank's by indication.
QString especie400Credisis(C c)
{
    static const QHash<QString, QString> m = {{"DMI", "03"}, {"DM", "03"}, {"DSI", "05"}, {"DS", "05"}, {"NP", "12"},
                                              {"RC", "17"}, {"ME", "21"}, {"NF", "23"}};
    // The text is normalised before the lookup, so " dmi " is accepted as "DMI". The message
    // quotes the species as the title holds it, so that the user can find it.
    const QString e = c.titulo->EspecieDoc.trimmed().toUpper();
    if (!m.contains(e))
        throw RecusaTitulo(c, QStringLiteral("a espécie \"%1\" não é aceita pelo CrediSIS (DMI, DSI, NP, RC, ME ou NF)").arg(c.titulo->EspecieDoc));
    return m.value(e);
}

// Protest (or, with days of negativação, the credit bureau): the kind of days, their count and where
// the title goes; "03" none.
bool negativacaoCredisis(const RIDOzTitulo &t) { return !protestoDepoisCredisis(t) && t.DiasDeNegativacao() > 0; }
// Protest comes before negativação, since negativacaoCredisis is false as soon as a valid protest
// date exists. Both take the kind of days from TipoDiasProtesto. With neither, the text is empty
// and the field stays blank, as the count of days does.
QString tipoCarenciaCredisis(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    if (!protestoDepoisCredisis(t) && !negativacaoCredisis(t)) return {};
    return t.TipoDiasProtesto() == diUteis ? QStringLiteral("1") : QStringLiteral("2");
}
QString diasCarenciaCredisis(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    // The count is derived from the two dates, not from a stored number of days: due on the 10th
    // with protest on the 15th gives 5, written "05". Negativação uses the title's own count
    // instead.
    if (protestoDepoisCredisis(t)) return QString::number(DiasEntre(t.Vencimento(), t.DataProtesto())).rightJustified(2, u'0');
    if (negativacaoCredisis(t)) return QString::number(t.DiasDeNegativacao()).rightJustified(2, u'0');
    return {};
}
QString envioCredisis(C c)
{
    // Unlike the kind and the count of days, this field has a code in every case. Its tests must
    // stay in step with tipoCarenciaCredisis and diasCarenciaCredisis, or a title would announce a
    // protest without its days.
    if (protestoDepoisCredisis(*c.titulo)) return QStringLiteral("01");
    return negativacaoCredisis(*c.titulo) ? QStringLiteral("02") : QStringLiteral("03");
}

RegistroCnab cabecalho400Credisis()
{
    // The third member, true here, upper-cases the whole record; the detail sets it to false
    // because of the e-mail.
    RegistroCnab r{QStringLiteral("CrediSIS 400: header"), 400, true, {}, {}};
    // Each field gives its first position, counted from 1, and its width, and together they cover
    // 1 to 400 without a gap: the agency at 27 with width 4 ends at 30, so the blank starts at 31.
    // A changed width means moving its neighbours. The account passes through a number to drop
    // leading zeros, so "0000012345" becomes "12345" and fits its eight positions.
    r.campos = {
        Fixo(1, 19, QStringLiteral("01REMESSA01COBRANCA")), Brancos(20, 7),
        Numerico(27, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true), Brancos(31, 1),
        Numerico(32, 8, QStringLiteral("conta"), [](C c) { return QString::number(OnlyNumber(c.cedente.Conta()).toLongLong()); }, true),
        Texto(40, 1, QStringLiteral("dígito da conta"), digitoContaCredisis), Brancos(41, 6),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return semAcentoCredisis(c.cedente.Nome); }),
        Fixo(77, 18, QStringLiteral("097CENTRALCREDI   ")),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyy")); }),
        Numerico(101, 7, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Brancos(108, 284), Fixo(392, 3, QStringLiteral("001")), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

RegistroCnab detalhe400Credisis()
{
    // not upper-cased as a whole: the e-mail goes as held
    RegistroCnab r{QStringLiteral("CrediSIS 400: detalhe"), 400, false, {}, {}};
    // Three callbacks here can throw and so refuse the title while its line is being built:
    // NossoNumero20, operacao400Credisis and especie400Credisis. The instalment is raised to at
    // least 1, so a title with no instalment goes as 1 and not 0.
    r.campos = {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 2, QStringLiteral("inscrição do beneficiário"), [](C c) { return inscricaoCredisis(c.cedente.TipoInscricao()); }),
        // CPF and CNPJ from the left, blanks after them, as the bank's model file
        Texto(4, 14, QStringLiteral("CPF/CNPJ do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }),
        Numerico(18, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Numerico(22, 8, QStringLiteral("conta"), [](C c) { return QString::number(OnlyNumber(c.cedente.Conta()).toLongLong()); }, true),
        Texto(30, 1, QStringLiteral("dígito da conta"), digitoContaCredisis), Brancos(31, 26),
        Numerico(57, 20, QStringLiteral("nosso número"), [](C c) { return credisis(c).NossoNumero20(*c.titulo); }, true),
        Texto(77, 2, QStringLiteral("operação"), operacao400Credisis),
        Texto(79, 6, QStringLiteral("data da operação"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyy")); }),
        Brancos(85, 6),
        Numerico(91, 2, QStringLiteral("parcela"), [](C c) { return QString::number(std::max(1, c.titulo->Parcela())); }, true),
        // payment and receipt of the amount as written only
        Fixo(93, 2, QStringLiteral("33")),
        Texto(95, 2, QStringLiteral("espécie"), especie400Credisis),
        Texto(97, 1, QStringLiteral("tipo de carência"), tipoCarenciaCredisis),
        Texto(98, 2, QStringLiteral("dias de carência"), diasCarenciaCredisis),
        Texto(100, 2, QStringLiteral("envio a protesto ou negativação"), envioCredisis),
        Brancos(102, 9),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return semAcentoCredisis(c.titulo->NumeroDocumento); }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return Data6OuZeros(c.titulo->Vencimento()); }),
        // a cancellation carries no amount
        CampoRegistro{127, 13, FormatoCampo::Brancos, QStringLiteral("valor"), [](C c) {
                          // The field's own format is Brancos, so that the empty text of a
                          // cancellation stays blank. That is why the other amounts are
                          // zero-filled here by hand: 150.00 becomes "0000000015000".
                          return cancelamentoCredisis(c) ? QString() : TextoCentavos(c.titulo->ValorDocumento()).rightJustified(13, u'0'); }, {}, true},
        Texto(140, 6, QStringLiteral("data limite de pagamento"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // The limit is sent only when it falls after the due date. An unset date, or one equal
            // to the due date, leaves the field blank and not zero-filled.
            return t.DataLimitePagto > t.Vencimento() ? Data6OuZeros(t.DataLimitePagto) : QString(); }),
        Brancos(146, 5),
        Texto(151, 6, QStringLiteral("emissão"), [](C c) { return Data6OuZeros(c.titulo->DataDocumento); }),
        Brancos(157, 1),
        Texto(158, 2, QStringLiteral("inscrição do pagador"), [](C c) { return inscricaoCredisis(c.titulo->Sacado().Pessoa); }),
        Texto(160, 14, QStringLiteral("CPF/CNPJ do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }),
        Texto(174, 40, QStringLiteral("nome do pagador"), [](C c) { return semAcentoCredisis(c.titulo->Sacado().NomeSacado); }),
        Brancos(214, 25),
        Texto(239, 35, QStringLiteral("logradouro"), [](C c) { return semAcentoCredisis(c.titulo->Sacado().Logradouro); }),
        Texto(274, 6, QStringLiteral("número"), [](C c) { return semAcentoCredisis(c.titulo->Sacado().Numero); }),
        Texto(280, 25, QStringLiteral("bairro"), [](C c) { return semAcentoCredisis(c.titulo->Sacado().Bairro); }),
        Texto(305, 25, QStringLiteral("cidade"), [](C c) { return semAcentoCredisis(c.titulo->Sacado().Cidade); }),
        Texto(330, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Numerico(332, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
        Brancos(340, 11),
        CampoRegistro{351, 43, FormatoCampo::Brancos, QStringLiteral("e-mail"), [](C c) { return c.titulo->Sacado().Email.trimmed(); }, {}, false},
        Brancos(394, 1), Sequencia400(),
    };
    return r;
}

// Looks at each of the three discounts by itself, so a title that holds only the second or the
// third still gets the optional detail.
bool descontoCredisis(const RIDOzTitulo &t) { return t.ValorDesconto > Currency() || t.ValorDesconto2 > Currency() || t.ValorDesconto3 > Currency(); }
// The lines are joined with a blank and trimmed afterwards, so a message made only of blank lines
// comes out empty and does not by itself cause the optional detail to be written.
QString mensagemCredisis(const RIDOzTitulo &t) { return semAcentoCredisis(t.Mensagem.join(u' ')); }

// The guarantor, the slip's text, interest and fine a day or a rate, and three discounts: written
// when the title has one of them.
RegistroCnab opcional400Credisis()
{
    using T = const RIDOzTitulo &;
    // Builds the fields of one discount: date (6), amount (13) and kind (1), twenty positions from
    // inicio. Pointers to members let one lambda serve the three discounts. The inner callbacks
    // capture them by value because they run when a line is written, long after this function has
    // returned.
    const auto desconto = [](int inicio, Currency RIDOzTitulo::*valor, TDateTime RIDOzTitulo::*data) {
        return QList<CampoRegistro>{
            Texto(inicio, 6, QStringLiteral("data do desconto"), [valor, data](C c) {
                // The amount decides whether there is a discount. A date left on a title with no
                // amount is not sent.
                return c.titulo->*valor > Currency() ? Data6OuZeros(c.titulo->*data) : QString(); }),
            Numerico(inicio + 6, 13, QStringLiteral("desconto"), [valor](C c) { return quatroCasasCredisis(c.titulo->*valor); }, true),
            Texto(inicio + 19, 1, QStringLiteral("tipo do desconto"), [valor](C c) {
                // "F" marks a fixed amount and "I" the absence of a discount, so this position is
                // filled even when the date is blank.
                return c.titulo->*valor > Currency() ? QStringLiteral("F") : QStringLiteral("I"); }),
        };
    };
    RegistroCnab r{QStringLiteral("CrediSIS 400: detalhe opcional"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("2")),
        Texto(2, 2, QStringLiteral("inscrição do avalista"), [](C c) {
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            // The guarantor's presence is judged by the name, here and in escrever below. Without
            // a name the kind stays blank, since inscricaoCredisis would otherwise answer "01" for
            // a guarantor who does not exist.
            return a.NomeAvalista.trimmed().isEmpty() ? QString() : inscricaoCredisis(a.Pessoa); }),
        Texto(4, 14, QStringLiteral("CPF/CNPJ do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }),
        Texto(18, 40, QStringLiteral("nome do avalista"), [](C c) { return semAcentoCredisis(c.titulo->Sacado().SacadoAvalista.NomeAvalista); }),
        Texto(58, 35, QStringLiteral("logradouro do avalista"), [](C c) { return semAcentoCredisis(c.titulo->Sacado().SacadoAvalista.Logradouro); }),
        Texto(93, 6, QStringLiteral("número do avalista"), [](C c) { return semAcentoCredisis(c.titulo->Sacado().SacadoAvalista.Numero); }),
        Texto(99, 25, QStringLiteral("complemento do avalista"), [](C c) { return semAcentoCredisis(c.titulo->Sacado().SacadoAvalista.Complemento); }),
        Texto(124, 25, QStringLiteral("bairro do avalista"), [](C c) { return semAcentoCredisis(c.titulo->Sacado().SacadoAvalista.Bairro); }),
        Texto(149, 25, QStringLiteral("cidade do avalista"), [](C c) { return semAcentoCredisis(c.titulo->Sacado().SacadoAvalista.Cidade); }),
        Texto(174, 2, QStringLiteral("UF do avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.UF; }),
        Texto(176, 8, QStringLiteral("CEP do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CEP); }),
        Brancos(184, 1),
        Texto(185, 99, QStringLiteral("instrução"), [](C c) { return mensagemCredisis(*c.titulo); }),
        Brancos(284, 1),
        // interest as an amount a day (a rate the title holds is turned into one), counted from the due date
        Numerico(285, 15, QStringLiteral("juros"), [](C c) {
            // ValorMoraJuros only tells whether there is interest; the figure sent is the one
            // ValorMoraJurosDia works out per day. An interest of 0.33 a day goes as "3300", in
            // four decimal places.
            return c.titulo->ValorMoraJuros > Currency() ? quatroCasasCredisis(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)) : QString(); }, true),
        Texto(300, 1, QStringLiteral("tipo dos juros"), [](C c) { return c.titulo->ValorMoraJuros > Currency() ? QStringLiteral("F") : QStringLiteral("I"); }),
        Texto(301, 1, QStringLiteral("carência dos juros"), [](C c) { return c.titulo->ValorMoraJuros > Currency() ? QStringLiteral("2") : QString(); }),
        Texto(302, 2, QStringLiteral("dias de carência dos juros"), [](C c) {
            T t = *c.titulo;
            if (!(t.ValorMoraJuros > Currency())) return QString();
            // The day after the due date is no grace at all, hence the 1 taken off: due on the
            // 10th, interest from the 11th gives "00" and from the 15th gives "04". The floor of 0
            // covers a start date that is unset or not after the due date.
            return QString::number(std::max(0, DiasEntre(t.Vencimento(), t.DataMoraJuros) - 1)).rightJustified(2, u'0'); }),
        Numerico(304, 15, QStringLiteral("multa"), [](C c) { return multaCredisis(*c.titulo) ? quatroCasasCredisis(c.titulo->PercentualMulta) : QString(); }, true),
        Texto(319, 1, QStringLiteral("tipo da multa"), [](C c) {
            if (!multaCredisis(*c.titulo)) return QStringLiteral("I");
            // PercentualMulta holds the fine in both cases, an amount when MultaValorFixo is set
            // and a rate otherwise, so this letter is what tells the bank how to read the fifteen
            // digits before it.
            return c.titulo->MultaValorFixo ? QStringLiteral("F") : QStringLiteral("P"); }),
        Texto(320, 1, QStringLiteral("carência da multa"), [](C c) { return multaCredisis(*c.titulo) ? QStringLiteral("2") : QString(); }),
        Texto(321, 2, QStringLiteral("dias de carência da multa"), [](C c) {
            T t = *c.titulo;
            if (!multaCredisis(t)) return QString();
            // Counted as for the interest: a fine from the day after the due date has "00" days of
            // grace.
            return QString::number(std::max(0, DiasEntre(t.Vencimento(), t.DataMulta) - 1)).rightJustified(2, u'0'); }),
    };
    // The three blocks start twenty positions apart, the length that the desconto lambda fills,
    // and end at 382, just before the blanks at 383. A change to that lambda's widths must move
    // these starts too.
    r.campos += desconto(323, &RIDOzTitulo::ValorDesconto, &RIDOzTitulo::DataDesconto);
    r.campos += desconto(343, &RIDOzTitulo::ValorDesconto2, &RIDOzTitulo::DataDesconto2);
    r.campos += desconto(363, &RIDOzTitulo::ValorDesconto3, &RIDOzTitulo::DataDesconto3);
    r.campos += QList<CampoRegistro>{Brancos(383, 12), Sequencia400()};
    // Decides for each title whether this record is written. Every group of fields in the record
    // has its condition here; a new group needs one as well, or a title holding nothing else would
    // lose that data without any message.
    r.escrever = [](C c) {
        T t = *c.titulo;
        return !t.Sacado().SacadoAvalista.NomeAvalista.trimmed().isEmpty() || !mensagemCredisis(t).isEmpty() || t.ValorMoraJuros > Currency() ||
               multaCredisis(t) || descontoCredisis(t);
    };
    return r;
}

RegistroCnab trailer400Credisis() { return Trailer400Simples(QStringLiteral("CrediSIS 400: trailer")); }

// ----- CNAB 240

// The file header's name upper-cased without accents, the lot header's as held.
QList<CampoRegistro> beneficiario240Credisis(int inicio, int larguraCnpj, bool nomeMaiusculo)
{
    // First position after the CNPJ/CPF, from which the rest is counted. In the file header (18,
    // width 14) it is 33 and the name ends at 102; in the lot header (18, width 15) it is 34 and
    // the name ends at 103. The callers' next fields, at 103 and 104, depend on this.
    const int a = inicio + 1 + larguraCnpj;
    return {
        Texto(inicio, 1, QStringLiteral("tipo de inscrição"), inscricao240Credisis),
        Numerico(inicio + 1, larguraCnpj, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(a, 20, QStringLiteral("convênio"), convenioCredisis, true),
        Numerico(a + 20, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Brancos(a + 25, 1),
        Numerico(a + 26, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(a + 38, 1, QStringLiteral("dígito da conta"), digitoContaCredisis),
        Brancos(a + 39, 1),
        nomeMaiusculo ? Texto(a + 40, 30, QStringLiteral("nome do beneficiário"), [](C c) { return TiraAcentos(c.cedente.Nome).toUpper(); })
                      : Texto(a + 40, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
    };
}

QList<RegistroCnab> cabecalho240Credisis()
{
    // These fixed fields cover positions 1 to 17, so that the beneficiary's block can start at 18.
    // The record is not upper-cased as a whole; the name is treated in its own field.
    RegistroCnab a{QStringLiteral("CrediSIS 240: header de arquivo"), 240, false, {Fixo(1, 8, QStringLiteral("09700000")), Brancos(9, 9)}, {}};
    a.campos += beneficiario240Credisis(18, 14, true);
    a.campos += QList<CampoRegistro>{
        Texto(103, 30, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("097CENTRALCREDI"); }), Brancos(133, 10),
        Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Texto(152, 6, QStringLiteral("hora"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("HHmmss")); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Fixo(164, 3, QStringLiteral("101")), Brancos(167, 56), Fixo(223, 3, QStringLiteral("CSP")), Brancos(226, 15),
    };
    // The lot header's beneficiary block is one position longer than the file header's, so what
    // follows starts at 104. After the blanks, NumeroDataRemessa240 has positions 184 to 199 to
    // fill before the last blanks at 200.
    RegistroCnab l{QStringLiteral("CrediSIS 240: header de lote"), 240, false, {Fixo(1, 17, QStringLiteral("09700011R01  060 "))}, {}};
    l.campos += beneficiario240Credisis(18, 15, false);
    l.campos += Brancos(104, 80);
    l.campos += NumeroDataRemessa240();
    l.campos += Brancos(200, 41);
    return {a, l};
}

QList<CampoRegistro> inicioSegmentoCredisis(const QString &letra, int k)
{
    // Common beginning of segments P, Q and R, up to position 17. The callers pass 1, 2 and 3 in
    // the order in which the layout lists the segments. Handing over movimentoCredisis gives the
    // three segments of a title the same movement code.
    return InicioSegmentoDoTitulo240(QStringLiteral("09700013"), letra, k, movimentoCredisis);
}

QString emissaoCredisis(C c)
{
    // Each form of issue listed has its own pair of digits. Any other refuses the title while
    // segment P is being written, so that no default can decide who prints and posts the slip.
    switch (c.cedente.ResponEmissao) {
    case tbCliEmite: return QStringLiteral("22");
    case tbBancoEmite: return QStringLiteral("11");
    case tbBancoReemite: return QStringLiteral("41");
    case tbBancoNaoReemite: return QStringLiteral("52");
    default:
        throw RecusaTitulo(c, QStringLiteral("a emissão %1 não tem código no CNAB 240 do CrediSIS").arg(NomeMembro(c.cedente.ResponEmissao)));
    }
}

// An amount in cents in 13 and "00".
QString centavos13Credisis(Currency v) { return v > Currency() ? TextoCentavos(v).rightJustified(13, u'0') + QStringLiteral("00") : QString(); }

RegistroCnab segmentoPCredisis()
{
    RegistroCnab r{QStringLiteral("CrediSIS 240: segmento P"), 240, false, inicioSegmentoCredisis(QStringLiteral("P"), 1), {}};
    // The fields cover 18 to 240 without a gap, after the common beginning. Nosso número, document
    // number and species are plain CampoRegistro entries with the Brancos format, so their text is
    // not treated as a number to be zero-filled. NossoNumero20 and emissaoCredisis can throw here
    // and refuse the title.
    r.campos += QList<CampoRegistro>{
        Numerico(18, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Brancos(23, 1),
        Numerico(24, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(36, 1, QStringLiteral("dígito da conta"), digitoContaCredisis),
        Brancos(37, 1),
        CampoRegistro{38, 20, FormatoCampo::Brancos, QStringLiteral("nosso número"), [](C c) { return credisis(c).NossoNumero20(*c.titulo); }, {}, true},
        Fixo(58, 2, QStringLiteral("11")), Brancos(60, 1),
        Texto(61, 2, QStringLiteral("emissão"), emissaoCredisis),
        CampoRegistro{63, 15, FormatoCampo::Brancos, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }, {}, true},
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return Data8OuZeros(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Numerico(101, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Brancos(106, 1),
        // the species coded in the record; the title keeps its own
        CampoRegistro{107, 2, FormatoCampo::Brancos, QStringLiteral("espécie"), [](C c) { return especieCredisis(c.titulo->EspecieDoc, true); }, {}, true},
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return Data8OuZeros(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) { return c.titulo->ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3"); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) {
            // Without interest the date goes as eight zeros, together with code "3" in the field
            // before, even if the title still holds a date.
            return c.titulo->ValorMoraJuros > Currency() ? Data8OuZeros(c.titulo->DataMoraJuros) : QStringLiteral("00000000"); }),
        // an amount a day (a rate the title holds is turned into one)
        Numerico(127, 15, QStringLiteral("juros"), [](C c) {
            // centavos13Credisis writes thirteen digits of cents and adds "00", filling the
            // fifteen positions: 0.33 a day becomes "000000000003300". For zero it returns an
            // empty text.
            return c.titulo->ValorMoraJuros > Currency() ? centavos13Credisis(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)) : QString(); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) {
            if (!(c.titulo->ValorDesconto > Currency())) return QStringLiteral("0");
            // Three cases: "0" without a discount, "1" for an amount valid until a date and "3"
            // for an amount with no date. The kind and the date field both go by ValorDesconto, so
            // they agree on whether there is a discount.
            return c.titulo->DataDesconto > TDateTime() ? QStringLiteral("1") : QStringLiteral("3"); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            return c.titulo->ValorDesconto > Currency() ? Data8OuZeros(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return centavos13Credisis(c.titulo->ValorDesconto); }, true),
        Brancos(166, 30),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) {
            if (!(c.titulo->DataProtesto() > TDateTime())) return QStringLiteral("3");
            // Working days are "2" here but "1" in the CNAB 400 detail (tipoCarenciaCredisis), so
            // the two fields cannot share a helper.
            return c.titulo->TipoDiasProtesto() == diUteis ? QStringLiteral("2") : QStringLiteral("1"); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // The days run from the due date to the protest date: due on the 10th with protest on
            // the 20th gives 10. Without a protest date after the due date the text is empty.
            return protestoDepoisCredisis(t) ? QString::number(DiasEntre(t.Vencimento(), t.DataProtesto())) : QString(); }, true),
        Brancos(224, 4), Fixo(228, 2, QStringLiteral("09")), Brancos(230, 11),
    };
    return r;
}

RegistroCnab segmentoQCredisis()
{
    RegistroCnab r{QStringLiteral("CrediSIS 240: segmento Q"), 240, false, inicioSegmentoCredisis(QStringLiteral("Q"), 2), {}};
    // The callback replaces only the rule for the payer's kind: here it is "2" for a company and
    // "1" for anyone else.
    r.campos += CamposPagadorQ240([](C c) { return c.titulo->Sacado().Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); });
    r.campos += QList<CampoRegistro>{
        Brancos(154, 56), Fixo(210, 3, QStringLiteral("097")),
        CampoRegistro{213, 20, FormatoCampo::Brancos, QStringLiteral("nosso número"), [](C c) { return credisis(c).NossoNumero20(*c.titulo); }, {}, true},
        Brancos(233, 8),
    };
    // the CEP's five digits and its three, each zero-filled (a CEP of five: three zeros after it)
    return ComCampos(r, r.nome, {Texto(129, 8, QStringLiteral("CEP"), [](C c) {
        const QString d = OnlyNumber(c.titulo->Sacado().CEP);
        // The two parts are padded separately because padding the whole would shift the digits:
        // "12345" becomes "12345000" and not "00012345". A CEP that lost its leading zero, "1234",
        // becomes "01234000".
        return d.left(5).rightJustified(5, u'0') + d.mid(5, 3).rightJustified(3, u'0'); })});
}

RegistroCnab segmentoRCredisis()
{
    RegistroCnab r{QStringLiteral("CrediSIS 240: segmento R"), 240, false, inicioSegmentoCredisis(QStringLiteral("R"), 3), {}};
    r.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("tipo do desconto 2"), [](C c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto2).left(1); }),
        Texto(19, 8, QStringLiteral("data do desconto 2"), [](C c) {
            // The kind's first character decides: "0" means no second discount, and then the date
            // is sent as zeros whatever the title holds.
            return c.banco.TipoDescontoToString(c.titulo->TipoDesconto2).left(1) == QLatin1String("0") ? QStringLiteral("00000000")
                                                                                                         : Data8OuZeros(c.titulo->DataDesconto2); }),
        CampoRegistro{27, 15, FormatoCampo::Brancos, QStringLiteral("desconto 2"), [](C c) {
                          return c.titulo->ValorDesconto2 > Currency() ? TextoCentavos(c.titulo->ValorDesconto2).rightJustified(15, u'0') : QString(); },
                      {}, true},
        Fixo(42, 1, QStringLiteral("0")), Brancos(43, 23),
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) {
            // "2" is a rate and "1" everything else. A title without a fine also gets "1", with
            // the date and the amount after it left without a value.
            return multaCredisis(*c.titulo) && !c.titulo->MultaValorFixo ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) { return multaCredisis(*c.titulo) ? Data8OuZeros(c.titulo->DataMulta) : QString(); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) {
            // The scale is that of segment P's interest, cents or hundredths in thirteen digits
            // and then "00": a fine of 2% is "200" and goes as "000000000020000".
            return multaCredisis(*c.titulo) ? PercentualX100(c.titulo->PercentualMulta).rightJustified(13, u'0') + QStringLiteral("00") : QString(); }, true),
        Brancos(90, 10),
        Texto(100, 40, QStringLiteral("instrução 1"), [](C c) { return c.titulo->Instrucao1; }),
        Texto(140, 40, QStringLiteral("instrução 2"), [](C c) { return c.titulo->Instrucao2; }),
        Brancos(180, 61),
    };
    return r;
}

QList<RegistroCnab> rodape240Credisis()
{
    RegistroCnab l{QStringLiteral("CrediSIS 240: trailer de lote"), 240, false, {Fixo(1, 8, QStringLiteral("09700015")), Brancos(9, 9)}, {}};
    // A FEBRABAN lot counts its own header and trailer, hence the 2 added to the records counted
    // so far: two titles with segments P, Q and R make 6 and are declared as 8.
    l.campos += QList<CampoRegistro>{
        Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
        Zeros(24, 23), Brancos(47, 194),
    };
    // InicioTrailerArquivo240 has to fill positions 1 to 29, as the blanks follow from 30. The
    // lot's trailer is returned first, because it must close the lot before the file's trailer
    // closes the file.
    RegistroCnab a{QStringLiteral("CrediSIS 240: trailer de arquivo"), 240, false, InicioTrailerArquivo240(QStringLiteral("09799999")), {}};
    a.campos += Brancos(30, 211);
    return {l, a};
}

// The shop's number in the CNAB 400 field of the read. Layout 1.1: the twenty digits of bank, digit,
// agency, convênio and number, the number its last six. The older layout: after the convênio of up to
// four, in the last seven; of five or six, the last five; of seven, the last ten; a longer one, the
// field itself.
QString numeroDoTitulo400Credisis(const RIDOzBancoClass &b, const QString &digitos, const QString &)
{
    // Tested before the convênio's length, which plays no part in a twenty-digit number.
    // "09760001001234000123", as NossoNumero20 builds it, gives "000123".
    if (digitos.size() == 20 && digitos.startsWith(QLatin1String("097"))) return digitos.right(6);
    // The length is that of the convênio registered for the beneficiary, not one read from the
    // file, so reading an older return depends on that setting. With a convênio of four,
    // "12345678901" gives its last seven digits, "5678901".
    const int n = static_cast<int>(b.Cedente().Convenio.trimmed().size());
    return n <= 4 ? digitos.right(7) : n <= 6 ? digitos.right(5) : n == 7 ? digitos.right(10) : digitos;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoCredisis()
{
    // Built on first use and then shared, unchanged, by every instance of the bank. For that
    // reason the callbacks capture nothing and receive the bank and the title as arguments;
    // anything kept here would be common to all beneficiaries.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoCredisis");
        p.Numero = 97;
        p.Digito = 3;
        p.Nome = QStringLiteral("CrediSIS");
        // Must agree with the six digits that NossoNumero20 allows for the number and with the
        // last six that the return readers take back.
        p.TamanhoMaximoNossoNum = 6;
        p.TamanhoConta = 12;
        p.TamanhoAgencia = 4;
        p.TamanhoCarteira = 2;
        p.CodigosMoraAceitos = QStringLiteral("123");
        // over the number as stored, weights 2 to 9 from the right; remainder 0 gives 1, 1 gives 0, else 11 - remainder (10 giving 1)
        RegraDigito r;
        // Number 123 gives 3×2 + 2×3 + 1×4 = 16, remainder 5, digit 6. Number 14 gives 4×2 + 1×3 =
        // 11, remainder 0, digit "1", and number 6 gives 12, remainder 1, digit "0". Leading zeros
        // add nothing to the sum, so a padded number has the same digit.
        r.porResto = {{0, QStringLiteral("1")}, {1, QStringLiteral("0")}, {10, QStringLiteral("1")}};
        d->digitoNossoNumero = r;
        // The digit covers the number alone: agency, convênio and carteira do not enter, although
        // all but the carteira are part of the twenty digits.
        d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->NossoNumero(); };
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // Five zeros and the twenty digits make the twenty-five positions of a barcode's free
            // field. A title whose number, agency or convênio NossoNumero20 refuses therefore gets
            // no barcode either.
            return QStringLiteral("00000") + static_cast<const RIDOzBancoCredisis &>(b).NossoNumero20(*t);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // The slip shows the same twenty digits that the remittance and the barcode carry, so
            // the payer's paper can be matched with the bank's records.
            return static_cast<const RIDOzBancoCredisis &>(b).NossoNumero20(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            // Gives, for example, "0001-2/12345-6": the account loses its leading zeros by passing
            // through a number, while the agency and both digits go as held.
            return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + QString::number(OnlyNumber(c.Conta()).toLongLong()) + u'-' + c.ContaDigito;
        });
        d->provedores.insert(QStringLiteral("MontarCampoCarteira"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const QString m = b.Cedente().Modalidade;
            // The modality is added only when there is one, so that no slash is left hanging after
            // the carteira.
            return m.isEmpty() ? t->Carteira() : t->Carteira() + u'/' + m;
        });
        // The main table, returned by Tabela(). It serves CNAB 240 and the older CNAB 400 returns;
        // the codes of CNAB 400 layout 1.1 are in the table of tabela400Credisis.
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("credisis"));
        // The first list holds the records of each title in the order they are written: the
        // detail, then the optional detail when its escrever accepts the title. File header and
        // trailer follow as lists of their own.
        LayoutBanco l400 = LayoutEscrito(c400, {detalhe400Credisis(), opcional400Credisis()}, {cabecalho400Credisis()}, {trailer400Credisis()});
        l400.nossoNumeroRetorno.regra = numeroDoTitulo400Credisis;
        d->layouts.append(l400);
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPCredisis(), segmentoQCredisis(), segmentoRCredisis()}, cabecalho240Credisis(), rodape240Credisis());
        // Names the segments that carry a title in a return, T and U; LerRetorno240 takes it from
        // here. It has to be set before the append, which stores a copy of the layout.
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoCredisis::RIDOzBancoCredisis(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoCredisis()) {}

// Joins bank (3), check digit (1), agency (4), convênio (6) and number (6). Agency 1, convênio
// 1234 and number 123, whose digit is 6, give "09760001001234000123". The result has twenty digits
// or an exception is thrown, and the callers rely on that width.
QString RIDOzBancoCredisis::NossoNumero20(const RIDOzTitulo &t) const
{
    const QString ident = IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t));
    const QString n = OnlyNumber(t.NossoNumero()), ag = OnlyNumber(Cedente().Agencia()), conv = OnlyNumber(Cedente().Convenio);
    // A number without a single digit is refused as well. Without this test it would convert to 0
    // and the title would go out as "000000".
    if (n.isEmpty()) throw Exception(QStringLiteral("%1: o título não tem nosso número").arg(ident));
    // Leading zeros are dropped before the width is checked, so a number stored as "0000000123"
    // counts as three digits and is accepted.
    const QString numero = QString::number(n.toLongLong());
    // Throws, so it never returns to the caller. The checks are needed because rightJustified pads
    // but does not shorten: a convênio of seven would give twenty-one digits, and cutting it would
    // point to another beneficiary.
    const auto recusar = [&](const QString &campo, const QString &valor, int largura) {
        throw Exception(QStringLiteral("%1: %2 \"%3\" não cabe nos %4 dígitos do nosso número do %5").arg(ident, campo, valor).arg(largura).arg(NomeNasMensagens()));
    };
    if (ag.size() > 4) recusar(QStringLiteral("a agência"), ag, 4);
    if (conv.size() > 6) recusar(QStringLiteral("o convênio"), conv, 6);
    if (numero.size() > 6) recusar(QStringLiteral("o número"), numero, 6);
    return QStringLiteral("097") + CalcularDigitoVerificador(t) + ag.rightJustified(4, u'0') + conv.rightJustified(6, u'0') + numero.rightJustified(6, u'0');
}

const TabelaCodigos &RIDOzBancoCredisis::TabelaDoLayout() const
{
    // In CNAB 400 the codes are those of layout 1.1 unless the last return read was of the older
    // form. The flag stays as that read left it, so descriptions asked for afterwards come from
    // the table the file's codes were read with.
    return LayoutAtual() == c400 && !m_leitura400Antiga ? tabela400Credisis() : Tabela();
}

RIDOzTipoOcorrencia RIDOzBancoCredisis::CodOcorrenciaToTipo(int codigo) const { return TabelaDoLayout().CodOcorrenciaToTipo(LayoutAtual(), codigo); }
QString RIDOzBancoCredisis::TipoOcorrenciaToCod(RIDOzTipoOcorrencia tipo) const { return TabelaDoLayout().TipoOcorrenciaToCod(LayoutAtual(), tipo); }
// CNAB 400 has four operations: any other command has no code there (the remittance refuses it).
QString RIDOzBancoCredisis::TipoOcorrenciaToCodRemessa(RIDOzTipoOcorrencia tipo) const
{
    if (LayoutAtual() != c400) return Tabela().TipoOcorrenciaToCodRemessa(LayoutAtual(), tipo);
    bool achou = false;
    // The key is the integer value of the enumeration, so inserting or reordering its members
    // would break the table's entries. achou tells a missing entry from a found one, and a missing
    // one gives the empty text on which operacao400Credisis bases its refusal.
    const QString codigo = tabela400Credisis().Valor(TabelaCodigos::tRemessa, c400, QString::number(static_cast<int>(tipo)), &achou);
    return achou ? codigo : QString();
}
RIDOzTipoOcorrencia RIDOzBancoCredisis::CodOcorrenciaToTipoRemessa(int codigo) const
{
    // Does not look at m_leitura400Antiga, as TipoOcorrenciaToCodRemessa does not: remittances are
    // written in layout 1.1 only, whatever return was read before.
    return LayoutAtual() == c400 ? tabela400Credisis().CodOcorrenciaToTipoRemessa(c400, codigo) : Tabela().CodOcorrenciaToTipoRemessa(LayoutAtual(), codigo);
}

QString RIDOzBancoCredisis::TipoOcorrenciaToDescricao(RIDOzTipoOcorrencia tipo) const
{
    // Goes in two steps, from the kind to the layout's code and from the code to its text. The
    // code passes through toInt to lose its leading zeros, so "06" is looked up as "6". A kind
    // with no code, or a code with no text, gives an empty description.
    const QString codigo = OnlyNumber(TipoOcorrenciaToCod(tipo));
    if (codigo.isEmpty()) return {};
    bool achou = false;
    const QString texto = TabelaDoLayout().Valor(TabelaCodigos::tDescricao, LayoutAtual(), QString::number(codigo.toInt()), &achou);
    return achou ? texto : QString();
}

QString RIDOzBancoCredisis::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // The layout's own groups first, then those of both layouts: a write-off's and a registration's.
    // The main table holds CNAB 400's groups, both layouts' and the tariffs, which are CNAB 240's.
    const QString chave = QString::number(codigo);
    if (LayoutAtual() != c240) return tipo == toRetornoDebitoTarifas ? QString() : Tabela().Motivo(tipo, chave);
    static const auto t240 = TabelaCodigos::Embutida(QStringLiteral("credisis-motivos240"));
    const QString proprio = t240->Motivo(tipo, chave);
    if (!proprio.isEmpty()) return proprio;
    // Reached only when the CNAB 240 table has no text. Just the kinds whose groups in the main
    // table also hold for CNAB 240 go on to it; the rest return an empty text, since the same
    // number may mean something else in CNAB 400. For write-offs and account debits, reason 15 has
    // its own wording here and never reaches the main table.
    switch (tipo) {
    case toRetornoBaixaAutomatica:
    case toRetornoBaixaSolicitada:
    case toRetornoDebitoEmConta:
        return codigo == 15 ? QStringLiteral("15-Título Excluído") : Tabela().Motivo(tipo, chave);
    case toRetornoRegistroConfirmado:
    case toRetornoDebitoTarifas:
        return Tabela().Motivo(tipo, chave);
    default:
        return {};
    }
}

// Layout 1.1, told by its version at 392-394 of the header: the beneficiary's agency and account in
// the header, and a detail of the twenty-digit number (57-76), the operation (77-78) and its date,
// the document, due date and face value, tariff, credit date, and discount, amount received and
// interest (the discount and the interest in four decimal places).
void RIDOzBancoCredisis::LerRetorno400Versao11(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const QString header = linhas.value(0);
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    ca.Agencia = header.mid(26, 4).trimmed();
    ca.Conta = header.mid(31, 8).trimmed();
    ca.ContaDigito = header.mid(39, 1).trimmed();
    // the header has no CNPJ/CPF: the first detail's (each detail's is checked below)
    ca.CNPJCPF = Cedente().CNPJCPF();
    ca.TipoInscricao = Cedente().TipoInscricao();
    // The loop leaves out the first line and the last, the header and the trailer: of four lines
    // it visits 1 and 2. The registered beneficiary's data, set just before, remain if the file
    // has no detail.
    for (int i = 1; i + 1 < linhas.size(); ++i)
        if (linhas[i].startsWith(u'1')) {
            ca.CNPJCPF = OnlyNumber(linhas[i].mid(3, 14));
            ca.TipoInscricao = linhas[i].mid(1, 2) == QLatin1String("02") ? pJuridica : pFisica;
            break;
        }
    ca.Convenio = ca.CodigoCedente = Cedente().Convenio;
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(100, 7));
    // A zero or blank date leaves DataArquivo as it was, so no conversion is tried on it.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    ValidarDadosRetorno(ca.Agencia, QString::number(OnlyNumber(ca.Conta).toLongLong()), false, QString());
    leitura.TamanhoNossoNumero = 20;

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // four decimal places: the field's last two digits are below the cent the amount keeps
    const auto quatroCasas = [](QStringView campo) { return Currency::fromString(QString::number(campo.left(11).toString().toLongLong())) / 100; };
    // Positions count from 1 here, while the mid calls in this method count from 0: the entry at
    // 57 is mid(56, 20). The list is static, so its callbacks capture nothing and work only on
    // what they are given. Discount and interest are not in it, because Centavos would read their
    // four decimal places as two.
    static const QList<CampoRetorno> campos = {
        {57, 20, L::Digitos, false, [](T &t, const V &v, R &) { t.setNossoNumeroComLargura(v.texto, 20); }},
        {79, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {85, 10, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {147, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {153, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {166, 10, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {176, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
    };
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        // Line numbers in messages count from 1. It is set before anything on the line is read, so
        // that a problem found further on is reported against this line.
        leitura.LinhaAtual = i + 1;
        if (linha.isEmpty()) continue;
        if (!linha.startsWith(u'1')) {
            // An unexpected record only causes a warning, and the reading goes on with the next
            // line.
            leitura.Avisar(i + 1, QStringLiteral("registro tipo \"%1\" desconhecido, ignorado").arg(linha.left(1)));
            continue;
        }
        const QString cnpj = OnlyNumber(linha.mid(3, 14));
        // Compared as numbers, so zero-filling on either side makes no difference. A blank field
        // is accepted, and LeCedenteRetorno skips the check because the beneficiary is then to
        // come from the file. It runs before NovoTitulo, so a refused line adds no title.
        if (!Boleto().LeCedenteRetorno && !cnpj.isEmpty() && cnpj.toLongLong() != OnlyNumber(Cedente().CNPJCPF()).toLongLong())
            throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        RIDOzTitulo &t = *leitura.NovoTitulo();
        LerCampos(campos, linha, t, leitura);
        // quatroCasas keeps the first eleven of the thirteen digits, which are the cents:
        // "0000000123499", or 12.3499, gives 12.34. The last two digits are cut off, not rounded.
        t.ValorDesconto = quatroCasas(QStringView(linha).mid(240, 13));
        t.ValorMoraJuros = quatroCasas(QStringView(linha).mid(266, 13));
        const int codigo = LeituraRetorno::Inteiro(QStringView(linha).mid(76, 2));
        bool achou = false;
        // Asks the layout 1.1 table directly, to learn through achou whether the code exists. An
        // unknown code gives a warning but the title is kept, so its amounts and dates are not
        // lost.
        t.OcorrenciaOriginal.Tipo = tabela400Credisis().CodOcorrenciaToTipo(c400, codigo, &achou);
        if (!achou) leitura.Avisar(i + 1, leitura.AvisoOcorrencia(*this, codigo, t.OcorrenciaOriginal.Tipo));
        // The last six of the twenty digits are the shop's own number, which stands in when the
        // bank sends back no document number.
        if (t.NumeroDocumento.trimmed().isEmpty()) t.NumeroDocumento = t.NossoNumero().right(6);
    }
}

// Banco do Brasil's two convênio forms: the field of 11 (63-73) under a convênio of up to six, the
// last ten of the field of 17 (71-80) under a longer one.
void RIDOzBancoCredisis::LerRetorno400(LeituraRetorno &leitura) const
{
    const QString versao = leitura.Linhas().value(0).mid(391, 3);
    // The version must be three digits and above zero: "001" means layout 1.1, while "000", blanks
    // or a shorter header mean the older form. The flag has to be set before either reader runs,
    // since TabelaDoLayout consults it for the occurrence codes.
    m_leitura400Antiga = !(versao.size() == 3 && OnlyNumber(versao) == versao && versao.toInt() > 0);
    if (!m_leitura400Antiga) return LerRetorno400Versao11(leitura);
    RIDOzBancoBrasil::FormasConvenio400 f;
    f.nossoNumero = [](RIDOzTitulo &t, const QString &linha, bool sete, const QString &) {
        t.setNossoNumeroComLargura(OnlyNumber(sete ? linha.mid(70, 10) : linha.mid(62, 11)), sete ? 20 : 11);
    };
    RIDOzBancoBrasil::LerRetornoConvenio400(*this, leitura, f);
}

void RIDOzBancoCredisis::LerRetorno240(LeituraRetorno &leitura) const
{
    // Clears what an earlier CNAB 400 return may have left, so that later CNAB 400 lookups go back
    // to the layout 1.1 table.
    m_leitura400Antiga = false;
    const RIDOzBoleto &b = Boleto();
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const QString header = leitura.Linhas().value(0);
    ca.CNPJCPF = OnlyNumber(header.mid(18, 14));
    // The loop after this strips the leading zeros but leaves at least one character: "000001234"
    // becomes "1234" and "000000000" becomes "0", which stays distinct from a blank field.
    QString convenio = header.mid(32, 9).trimmed();
    while (convenio.size() > 1 && convenio.startsWith(u'0')) convenio.remove(0, 1);
    ca.Convenio = convenio;
    ca.CodigoCedente = Cedente().CodigoCedente;
    LerContaCabecalho240(header, ca);
    ca.ContaComCodigo = true;
    // Unlike the CNAB 400 reader, a blank CNPJ/CPF is not let through: it converts to 0 and
    // differs from the registered one. Only LeCedenteRetorno turns the check off.
    if (!b.LeCedenteRetorno && ca.CNPJCPF.toLongLong() != OnlyNumber(Cedente().CNPJCPF()).toLongLong())
        throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    ValidarDadosRetorno(ca.Agencia, QString::number(ca.Conta.toLongLong()), false, QString());

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    static const QList<CampoRetorno> camposT = QList<CampoRetorno>{
        {106, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {59, 15, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {58, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
    } + CamposSegmentoT240Valores();
    static const QList<CampoRetorno> camposU = CamposSegmentoU240RecebidoPago();
    // The first callback handles a title's segment T, with its identification and occurrence, and
    // the second its segment U, with the amounts received and paid. Both work on the title they
    // are handed and report through the same leitura.
    LerSegmentos240(leitura, Layout(c240)->seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(camposT, linha, t, leitura);
            // Takes positions 52 to 57, the last six of the twenty digits that start at 38, so the
            // title gets the shop's number back without bank, digit, agency and convênio.
            t.setNossoNumeroComLargura(linha.mid(51, 6), 6);
            // The occurrence is set before the reasons are read, because the text of a reason
            // depends on the kind: CodMotivoRejeicaoToDescricao picks its group by it.
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            MotivosSegmentoT240(*this, linha, t);
            // Must come after the number is set two steps above, as it uses that number when the
            // bank sends no document number.
            if (t.NumeroDocumento.trimmed().isEmpty()) t.NumeroDocumento = t.NossoNumero();
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(camposU, linha, t, leitura); });
}

// Ties cobCrediSIS to a factory that makes a new bank object for the RIDOzBanco it is given and
// passes its ownership on. It has to run before the bank is asked for by that code.
void RegistrarBancoCredisis()
{
    RegistrarBanco(cobCrediSIS, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoCredisis>(b); });
}
