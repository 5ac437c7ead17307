/*
 * Writes the bank's remessa files in CNAB 400 and 240, reads its 240 returns, and works out the
 * nosso número's digit and the bar code's free field. Small functions build record descriptions
 * whose lambdas take each value from a ContextoRegistro when a record is assembled, so a title
 * that does not fit is refused with RecusaTitulo at that moment. declaracaoABC gathers these
 * records, the profile and the code table into one shared declaration, which the constructor hands
 * to the Santander base class. The 400 records are Santander's with some fields replaced, while
 * the 240 ones are laid out here. Reading goes from the header's beneficiary data to segment T,
 * then segment U, of each title.
 */
#include "banking/banks/bancoabcbrasil.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "banking/core/calcdigito.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// An unset date is not greater than a default TDateTime, so it gives eight zeros and the field
// keeps its width; 5 March 2024 gives "05032024".
QString data8ABC(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }
// Dereferences the title, so it belongs in detail records and not in headers or trailers, whose
// fields here read the beneficiary and the run.
QString dvABC(C c) { return c.banco.CalcularDigitoVerificador(*c.titulo); }
// Two-way choice for the beneficiary: whatever is not pJuridica counts as "1". pessoaABC below is
// the finer version, used for the payer and the guarantor.
QString inscricaoABC(RIDOzPessoa p) { return p == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); }
// Unlike inscricaoABC it keeps a third kind, "9", and gives a blank for a value outside the three,
// so an unknown kind does not pass as a CPF holder.
QString pessoaABC(RIDOzPessoa p)
{
    switch (p) {
    case pFisica: return QStringLiteral("1");
    case pJuridica: return QStringLiteral("2");
    case pOutras: return QStringLiteral("9");
    default: return QStringLiteral(" ");
    }
}
// Accents go before the upper-casing, so the name reaches both 240 headers as plain capitals. It
// needs no title.
QString nomeCedenteABC(C c) { return VIRaUtil::TiraAcentos(c.cedente.Nome.trimmed()).toUpper(); }

// ----- CNAB 400: Santander's records with the bank's differences

// The carteira of position 108: 101, 201 and 102 stand for 5, 6 and 4; another carteira is written as
// its number, which must be a single digit.
int carteira400ABC(C c)
{
    // Text that is not a whole number leaves ok false and is written as 0 instead of being
    // refused.
    bool ok = false;
    const int n = c.titulo->Carteira().trimmed().toInt(&ok);
    // "101" gives 5 and "7" stays 7, while "103" matches no case, stays 103 and is refused by the
    // range check below, since position 108 holds one character.
    const int k = !ok ? 0 : n == 101 ? 5 : n == 201 ? 6 : n == 102 ? 4 : n;
    if (k < 0 || k > 9)
        throw RecusaTitulo(c, QStringLiteral("a carteira \"%1\" não cabe na posição da carteira do CNAB 400 do banco %2").arg(c.titulo->Carteira(), c.banco.NomeNasMensagens()));
    return k;
}

// Starts from Santander's detail and puts the bank's own fields at these positions, so a change to
// the base record reaches this one too, except where a field below takes its place.
RegistroCnab detalhe400ABC()
{
    return ComCampos(RIDOzBancoSantander::Detalhe400(), QStringLiteral("ABC Brasil 400: detalhe"), {
        Texto(2, 2, QStringLiteral("inscrição do cedente"), [](C c) {
            // The kind is judged by the count of digits, not by TipoInscricao as in the 240
            // headers: the 11 digits of a CPF give "01" and the 14 of a CNPJ give "02".
            return OnlyNumber(c.cedente.CNPJCPF()).size() <= 12 ? QStringLiteral("01") : QStringLiteral("02"); }),
        // the last seven digits of the number; other digits would be lost
        Numerico(63, 7, QStringLiteral("nosso número"), [](C c) {
            // Leading zeros may be dropped but other digits may not: "0001234567" splits into
            // "000" and "1234567" and is written, while "1234567890" has "123" in front and is
            // refused.
            const QString nn = OnlyNumber(c.titulo->NossoNumero());
            if (nn.size() > 7 && nn.left(nn.size() - 7).toLongLong() != 0)
                throw RecusaTitulo(c, QStringLiteral("o nosso número %1 não cabe no CNAB 400 do banco %2, que leva seus 7 últimos dígitos").arg(nn, c.banco.NomeNasMensagens()));
            return nn.right(7); }, true),
        Texto(108, 1, QStringLiteral("carteira"), [](C c) { return QString::number(carteira400ABC(c)); }),
        Texto(143, 5, QStringLiteral("agência"), [](C c) {
            // The agency goes out for code 5 alone, that is carteira "101" or "5". Agency "123"
            // with digit "4" becomes "01234"; the other carteiras get five zeros in the same
            // place.
            if (carteira400ABC(c) != 5) return QStringLiteral("00000");
            return (OnlyNumber(c.cedente.Agencia()) + c.cedente.AgenciaDigito.trimmed()).rightJustified(5, u'0').right(5); }),
    });
}

// A message record: Santander's with the transmission code followed by zeros, as in the detail.
RegistroCnab mensagem400ABC(int linha)
{
    // The code is padded on its right, so its own digits stay at the start of the 20 positions.
    // linha picks Santander's message record for that line of the title's messages.
    return ComCampos(RIDOzBancoSantander::Mensagem400(linha), QStringLiteral("ABC Brasil 400: mensagem"), {
        CampoRegistro{18, 20, FormatoCampo::ZerosDireita, QStringLiteral("código de transmissão"), [](C c) { return c.cedente.CodigoTransmissao.trimmed(); }, {}, true},
    });
}

QString especieABC(const RIDOzTitulo &t)
{
    // An abbreviation missing from the table passes through unchanged, so a title that already
    // holds the code, such as "01", keeps it. The match is case-sensitive after trimming.
    static const QHash<QString, QString> m = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "06"}, {"LC", "07"}};
    const QString e = t.EspecieDoc.trimmed();
    return m.value(e, e);
}

// ----- CNAB 240

QList<RegistroCnab> cabecalho240ABC()
{
    // The fields must cover positions 1 to 240 without a gap or an overlap: each start is the
    // previous start plus its width, and the last one, 172 with 69 blanks, ends at 240. The
    // convênio is written twice, in two neighbouring fields of 20.
    RegistroCnab a{QStringLiteral("ABC Brasil 240: header de arquivo"), 240, false, {Fixo(1, 8, QStringLiteral("24600000")), Brancos(9, 9)}, {}};
    a.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricaoABC(c.cedente.TipoInscricao()); }),
        Numerico(19, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(33, 20, QStringLiteral("convênio"), [](C c) { return c.cedente.Convenio; }),
        Texto(53, 20, QStringLiteral("convênio"), [](C c) { return c.cedente.Convenio; }),
        Texto(73, 30, QStringLiteral("nome do beneficiário"), nomeCedenteABC),
        Fixo(103, 30, QStringLiteral("BANCO ABC BRASIL")), Brancos(133, 10),
        Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Texto(152, 6, QStringLiteral("hora"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("hhmmss")); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Fixo(164, 3, QStringLiteral("040")), Fixo(167, 5, QStringLiteral("00000")), Brancos(172, 69),
    };
    // Close to the file header but shifted: the CNPJ/CPF takes 15 positions here against 14 there,
    // so what follows starts one position later, and the remessa number has 8 digits instead of 6.
    RegistroCnab l{QStringLiteral("ABC Brasil 240: header de lote"), 240, false, {Fixo(1, 17, QStringLiteral("24600011R01  030 "))}, {}};
    l.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricaoABC(c.cedente.TipoInscricao()); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(34, 20, QStringLiteral("convênio"), [](C c) { return c.cedente.Convenio; }),
        Texto(54, 20, QStringLiteral("convênio"), [](C c) { return c.cedente.Convenio; }),
        Texto(74, 30, QStringLiteral("nome do beneficiário"), nomeCedenteABC),
        Brancos(104, 80),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Zeros(200, 8), Brancos(208, 33),
    };
    // The order is the order in the file: the file header, then the header of the batch.
    return {a, l};
}

// The common start of the segments; the fields added by each segment begin at position 18.
QList<CampoRegistro> inicioSegmentoABC(const QString &letra) { return InicioSegmento240(QStringLiteral("24600013"), letra); }

// The carteira code of a collection kind; a kind the bank does not take is refused.
QString carteira240ABC(C c)
{
    // The four kinds accepted here are the same four that rodape240ABC totals. A kind added here
    // needs its own place in the trailer as well, or its titles would be missing from the totals.
    switch (c.titulo->CaracTitulo) {
    case tcSimples: return QStringLiteral("1");
    case tcVinculada: return QStringLiteral("5");
    case tcCaucionada: return QStringLiteral("3");
    case tcDescontada: return QStringLiteral("4");
    default:
        throw RecusaTitulo(c, QStringLiteral("a característica %1 não tem carteira no CNAB 240 do banco %2").arg(NomeMembro(c.titulo->CaracTitulo), c.banco.NomeNasMensagens()));
    }
}

// Protest and write-off of segment P, worked out on copies of the title's instructions.
struct InstrucoesABC {
    // Each text already has the exact width of its field in segment P: one character for a code,
    // two for the protest days and three for the write-off days.
    QString protesto, diasProtesto, baixa, diasBaixa;
};
// Called once for each of the four fields of segment P. It changes nothing in the title, so the
// four calls agree and a refusal comes out the same whichever field asks first.
InstrucoesABC instrucoesABC(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    InstrucoesABC r{t.Instrucao1.trimmed(), QStringLiteral("00"), t.Instrucao2.trimmed(), QStringLiteral("000")};
    // A protest needs a date after the due date. Without one the code is forced to "3" and the
    // days stay "00", whatever Instrucao1 says; Instrucao1 is then not checked either.
    if (!(t.DataProtesto() > TDateTime()) || !(t.DataProtesto() > t.Vencimento())) {
        r.protesto = QStringLiteral("3");
    } else {
        // With a valid protest date an empty instruction becomes "1", while a filled one must be
        // in the list.
        if (r.protesto.isEmpty()) r.protesto = QStringLiteral("1");
        else if (!QStringList{"0", "1", "2", "3", "9"}.contains(r.protesto))
            throw RecusaTitulo(c, QStringLiteral("Código de protesto informado incorretamente!"));
        // Due on the 10th and protested on the 15th gives 5 days, written "05". The count is at
        // least one here, so just the upper limit is tested.
        const int dias = DiasEntre(t.Vencimento(), t.DataProtesto());
        if (dias > 99)
            throw RecusaTitulo(c, QStringLiteral("o prazo de protesto de %1 dias não cabe nas 2 posições do segmento P").arg(dias));
        r.diasProtesto = QString::number(dias).rightJustified(2, u'0');
    }
    // The write-off code is checked even when the title has no write-off date, unlike the protest
    // code.
    if (r.baixa.isEmpty()) r.baixa = QStringLiteral("2");
    else if (!QStringList{"1", "2", "3"}.contains(r.baixa))
        throw RecusaTitulo(c, QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
    // The days count from the due date. A write-off on the due date itself gives "000", the same
    // text as no date at all; 30 days later gives "030", and a date before the due date is
    // refused.
    if (t.DataBaixa > TDateTime()) {
        const int dias = DiasEntre(t.Vencimento(), t.DataBaixa);
        if (dias < 0 || dias > 999)
            throw RecusaTitulo(c, QStringLiteral("a baixa %1 dias após o vencimento não cabe nas 3 posições do segmento P").arg(dias));
        r.diasBaixa = QString::number(dias).rightJustified(3, u'0');
    }
    return r;
}

RegistroCnab segmentoPABC()
{
    RegistroCnab r{QStringLiteral("ABC Brasil 240: segmento P"), 240, false, inicioSegmentoABC(QStringLiteral("P")), {}};
    // These two tests are captured by value in the field lambdas below, because the lambdas
    // outlive this function and a reference would dangle.
    const auto juros = [](const RIDOzTitulo &t) { return t.ValorMoraJuros > Currency(); };
    // A discount counts when it has both an amount and a date; its code and its date field ask the
    // same test, so they cannot disagree.
    const auto desconto = [](const RIDOzTitulo &t) { return t.ValorDesconto > Currency() && t.DataDesconto > TDateTime(); };
    r.campos += QList<CampoRegistro>{
        Texto(18, 20, QStringLiteral("convênio"), [](C c) { return c.cedente.Convenio; }),
        Fixo(38, 6, QStringLiteral("500000")),
        Numerico(44, 3, QStringLiteral("modalidade"), [](C c) { return c.cedente.Modalidade.trimmed(); }, true),
        Numerico(47, 10, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, true),
        Texto(57, 1, QStringLiteral("dígito"), dvABC),
        Texto(58, 1, QStringLiteral("carteira"), carteira240ABC),
        // a registered portfolio, a book-entry document, issued by the beneficiary
        Fixo(59, 3, QStringLiteral("122")),
        Texto(62, 1, QStringLiteral("distribuição"), [](C c) {
            // Everything but distribution by the bank is written as "2".
            return c.cedente.IdentDistribuicao == tbBancoDistribui ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(63, 15, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero.left(15); }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return data8ABC(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(101, 8, QStringLiteral("00000002")),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("S") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return data8ABC(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [juros](C c) { return juros(*c.titulo) ? QStringLiteral("1") : QStringLiteral("3"); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [juros](C c) {
            // Follows the code at 118: with interest the code is "1" and the date is written,
            // without it the code is "3" and the date is zeros.
            return juros(*c.titulo) ? data8ABC(c.titulo->DataMoraJuros) : QStringLiteral("00000000"); }),
        Numerico(127, 15, QStringLiteral("juros"), [](C c) { return TextoCentavos(c.titulo->ValorMoraJuros); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [desconto](C c) { return desconto(*c.titulo) ? QStringLiteral("1") : QStringLiteral("0"); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [desconto](C c) {
            // The date is zeros whenever the code at 142 is "0".
            return desconto(*c.titulo) ? data8ABC(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("nosso número e dígito"), [](C c) { return c.titulo->NossoNumero() + dvABC(c); }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) { return instrucoesABC(c).protesto; }),
        Texto(222, 2, QStringLiteral("dias de protesto"), [](C c) { return instrucoesABC(c).diasProtesto; }),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) { return instrucoesABC(c).baixa; }),
        Texto(225, 3, QStringLiteral("dias para a baixa"), [](C c) { return instrucoesABC(c).diasBaixa; }),
        Fixo(228, 2, QStringLiteral("09")), Zeros(230, 10), Brancos(240, 1),
    };
    return r;
}

RegistroCnab segmentoQABC()
{
    // The payer and the guarantor come from the title's Sacado; the guarantor is nested inside it.
    RegistroCnab r{QStringLiteral("ABC Brasil 240: segmento Q"), 240, false, inicioSegmentoABC(QStringLiteral("Q")), {}};
    r.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("tipo do pagador"), [](C c) { return pessoaABC(c.titulo->Sacado().Pessoa); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(34, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado.trimmed(); }),
        // street, number and complement, a blank between each
        Texto(74, 40, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            // simplified() also closes the gap a missing part leaves: a street "Rua A", no number
            // and "Sala 2" give "Rua A Sala 2" with one blank. The number is joined to the street
            // because the segment has no field of its own for it.
            return (s.Logradouro.trimmed() + u' ' + s.Numero.trimmed() + u' ' + s.Complemento.trimmed()).simplified(); }),
        Texto(114, 15, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro.trimmed(); }),
        Numerico(129, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
        Texto(137, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade.trimmed(); }),
        Texto(152, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF.trimmed(); }),
        Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) {
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            // The presence of a guarantor is decided by the document, not by the name: with no
            // CNPJ/CPF the type is "0".
            return a.CNPJCPF.trimmed().isEmpty() ? QStringLiteral("0") : pessoaABC(a.Pessoa); }),
        Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista.trimmed(); }),
        Fixo(210, 3, QStringLiteral("000")), Brancos(213, 28),
    };
    return r;
}

RegistroCnab segmentoRABC()
{
    RegistroCnab r{QStringLiteral("ABC Brasil 240: segmento R"), 240, false, inicioSegmentoABC(QStringLiteral("R")), {}};
    // The zeros cover 18 to 65 and the blanks start at 90, so the fine's fields must fill exactly
    // 66 to 89.
    r.campos += Zeros(18, 48);
    // an amount in cents, a rate with four decimals
    r.campos += MultaSegmentoR240([](C c) {
        // PercentualMulta holds an amount or a rate depending on MultaValorFixo. A fixed fine of
        // 2.50 goes out as 250, a rate of 2 per cent as 20000. Rounding comes before the
        // conversion to an integer, which would otherwise cut the remainder off.
        const RIDOzTitulo &t = *c.titulo;
        if (t.MultaValorFixo) return PercentualX100(t.PercentualMulta);
        return QString::number(static_cast<qlonglong>((t.PercentualMulta * 10000).roundTo(0).wholeUnits())); });
    r.campos += Brancos(90, 151);
    return r;
}

RegistroCnab segmentoSABC()
{
    RegistroCnab r{QStringLiteral("ABC Brasil 240: segmento S"), 240, false, inicioSegmentoABC(QStringLiteral("S")), {}};
    // value() gives an empty text for a message that does not exist, so a title with one message
    // or none still makes a full record. The first two messages are the ones carried here.
    r.campos += QList<CampoRegistro>{
        Fixo(18, 3, QStringLiteral("101")),
        Texto(21, 70, QStringLiteral("mensagem 1"), [](C c) { return c.titulo->Mensagem.value(0); }),
        Texto(91, 70, QStringLiteral("mensagem 2"), [](C c) { return c.titulo->Mensagem.value(1); }),
        Fixo(161, 2, QStringLiteral("01")), Brancos(163, 78),
    };
    return r;
}

// The invoices of a title, two at most (more would be lost and refuse it).
const RIDOzDadosNFe *notaABC(C c, std::size_t i)
{
    // The limit is checked on each call, so every field of the record that reads an invoice
    // refuses a title with too many. An index past the end gives a null pointer, which the callers
    // must test; the invoice itself stays owned by the title's list.
    const auto &l = c.titulo->ListaDadosNFe();
    if (l.size() > 2)
        throw RecusaTitulo(c, QStringLiteral("o título leva %1 notas fiscais; o segmento Y-52 do banco %2 leva duas").arg(l.size()).arg(c.banco.NomeNasMensagens()));
    return i < l.size() ? l[i].get() : nullptr;
}

QList<CampoRegistro> notaY52ABC(int inicio, std::size_t i)
{
    // One invoice takes 82 positions: 15 for the number, 15 for the value, 8 for the date and 44
    // for the key. With no invoice at this index the number, value and key are empty and the date
    // is zeros. The key's format differs between the blocks: blanks for the first invoice and
    // zeros for the second.
    return {
        Texto(inicio, 15, QStringLiteral("número da nota"), [i](C c) { const RIDOzDadosNFe *n = notaABC(c, i); return n ? n->NumNFe : QString(); }),
        Numerico(inicio + 15, 15, QStringLiteral("valor da nota"), [i](C c) {
            const RIDOzDadosNFe *n = notaABC(c, i); return n ? TextoCentavos(n->ValorNFe) : QString(); }, true),
        Texto(inicio + 30, 8, QStringLiteral("emissão da nota"), [i](C c) { const RIDOzDadosNFe *n = notaABC(c, i); return data8ABC(n ? n->EmissaoNFe : TDateTime()); }),
        CampoRegistro{inicio + 38, 44, i == 0 ? FormatoCampo::Brancos : FormatoCampo::Zeros, QStringLiteral("chave da nota"), [i](C c) {
            const RIDOzDadosNFe *n = notaABC(c, i); return n ? n->ChaveNFe : QString(); }, {}, true},
    };
}

RegistroCnab segmentoY52ABC()
{
    RegistroCnab r{QStringLiteral("ABC Brasil 240: segmento Y-52"), 240, false, inicioSegmentoABC(QStringLiteral("Y")), {}};
    r.campos += Fixo(18, 2, QStringLiteral("52"));
    // Block 0 runs from 20 to 101 and block 1 from 102 to 183, which is why the blanks start at
    // 184.
    r.campos += notaY52ABC(20, 0);
    r.campos += notaY52ABC(102, 1);
    r.campos += Brancos(184, 57);
    // A title without invoices gets no Y-52 record; one invoice is enough for both blocks to be
    // written.
    r.escrever = [](C c) { return !c.titulo->ListaDadosNFe().empty(); };
    return r;
}

// The titles of the run of one collection kind, and their total.
ExecucaoRemessa::TotalCarteira totalABC(C c, RIDOzCaracTitulo tipo)
{
    // Walks the whole list of titles on each call, and the trailer asks separately for the count
    // and the value of each kind. An empty list gives zero for both.
    ExecucaoRemessa::TotalCarteira s;
    const TListadeBoletos &l = c.boleto.ListadeBoletos();
    for (int i = 0; i < l.Count(); ++i)
        if (l[i]->CaracTitulo == tipo) {
            ++s.quantidade;
            s.valor += l[i]->ValorDocumento();
        }
    return s;
}

QList<RegistroCnab> rodape240ABC()
{
    RegistroCnab l{QStringLiteral("ABC Brasil 240: trailer de lote"), 240, false, {Fixo(1, 8, QStringLiteral("24600015")), Brancos(9, 9)}, {}};
    // The 2 added stands for the batch's own header and trailer, which the record count of a CNAB
    // 240 batch includes.
    l.campos += Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true);
    // The order of this array fixes the positions in the trailer: each kind takes 23, a count of 6
    // and a value of 17, so they start at 24, 47, 70 and 93. Swapping two kinds would put their
    // totals in each other's place.
    const RIDOzCaracTitulo tipos[] = {tcSimples, tcVinculada, tcCaucionada, tcDescontada};
    for (int k = 0; k < 4; ++k) {
        // A copy made in each round, so that each lambda keeps its own kind when it runs later.
        const RIDOzCaracTitulo tipo = tipos[k];
        l.campos += Numerico(24 + 23 * k, 6, QStringLiteral("títulos de ") + NomeMembro(tipo), [tipo](C c) { return QString::number(totalABC(c, tipo).quantidade); }, true);
        l.campos += Numerico(30 + 23 * k, 17, QStringLiteral("valor de ") + NomeMembro(tipo), [tipo](C c) { return TextoCentavos(totalABC(c, tipo).valor); }, true);
    }
    // The fourth kind ends at 93 + 23 - 1 = 115, so the filler begins at 116.
    l.campos += Brancos(116, 125);
    RegistroCnab a{QStringLiteral("ABC Brasil 240: trailer de arquivo"), 240, false, InicioTrailerArquivo240(QStringLiteral("24699999")), {}};
    a.campos += QList<CampoRegistro>{Zeros(30, 6), Brancos(36, 205)};
    // The batch closes before the file, the reverse of the nesting of the headers.
    return {l, a};
}

std::shared_ptr<const DeclaracaoBanco> declaracaoABC()
{
    // Built once, on the first call, and then shared as const by every object of this bank, so
    // nothing in it may depend on a beneficiary or a title; those reach the lambdas as arguments.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoABCBrasil");
        p.Numero = 246;
        p.Digito = 2;
        p.Nome = QStringLiteral("ABC Brasil");
        p.TamanhoMaximoNossoNum = 10;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 8;
        p.TamanhoCarteira = 3;
        // The cast relies on this declaration being given to RIDOzBancoABCBrasil objects alone, as
        // its constructor does. The title must not be null here, since it is dereferenced.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzBancoABCBrasil &>(b).CampoLivreABC(*t);
        };
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QStringLiteral("Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso");
        });
        // The number as printed: modalidade "110", number "0000000123" and digit "4" give
        // "110/0000000123-4".
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return b.Cedente().Modalidade + u'/' + t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.Conta() + u'-' + c.ContaDigito;
        });
        d->provedores.insert(QStringLiteral("MontarCampoCarteira"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->Carteira(); });
        d->provedores.insert(QStringLiteral("DefineEspecieDoc"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return especieABC(*t); });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("abc"));
        d->layouts.append(LayoutEscrito(c400, {detalhe400ABC(), mensagem400ABC(0)}, {RIDOzBancoSantander::Cabecalho400()},
                                        {RIDOzBancoSantander::Rodape400()}));
        // The segments are listed in the order P, Q, R, S and Y-52.
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPABC(), segmentoQABC(), segmentoRABC(), segmentoSABC(), segmentoY52ABC()},
                                         cabecalho240ABC(), rodape240ABC());
        // Used by the return reader: T starts the data of a title and U completes it.
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

// The motive group of an occurrence's code: the member the table files the group under.
RIDOzTipoOcorrencia grupoMotivoABC(const QString &codigo, bool *achou)
{
    // Several occurrences share one list of motives: "09" and "17" read the one filed under
    // toRetornoLiquidado, and "03", "26" and "30" the one of "02".
    static const QHash<QString, RIDOzTipoOcorrencia> grupos = {
        {"02", toRetornoRegistroConfirmado}, {"03", toRetornoRegistroConfirmado}, {"26", toRetornoRegistroConfirmado},
        {"30", toRetornoRegistroConfirmado}, {"28", toRetornoDebitoTarifas},      {"06", toRetornoLiquidado},
        {"09", toRetornoLiquidado},          {"17", toRetornoLiquidado},
    };
    const auto it = grupos.constFind(codigo);
    *achou = it != grupos.constEnd();
    // When the code is not found the returned member is just a filler; the caller has to look at
    // achou first.
    return *achou ? *it : toRetornoOutrasOcorrencias;
}

}  // namespace

// The base class supplies whatever is not overridden here, working from this bank's declaration.
RIDOzBancoABCBrasil::RIDOzBancoABCBrasil(RIDOzBanco *owner) : RIDOzBancoSantander(owner, declaracaoABC()) {}

// The digit covers the agency, the modalidade and the nosso número joined in that order, by modulo
// 10.
QString RIDOzBancoABCBrasil::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    QString doc = Cedente().Agencia() + Cedente().Modalidade + t.NossoNumero();
    // A character that is not an ASCII digit is replaced rather than removed, so the others keep
    // their place and their weight: "12A4" counts as "1204". The test on 127 is needed because
    // isDigit() also accepts digits of other scripts.
    for (QChar &ch : doc)
        if (!ch.isDigit() || ch.unicode() > 127) ch = u'0';
    return QString::number(CalcularDigito(doc, 1, 2, 2, frModulo10).digito);
}

// An agency of 4, the modalidade and operação of 10, a number of 10 and the digit make the 25
// positions of the bar code's free field.
QString RIDOzBancoABCBrasil::CampoLivreABC(const RIDOzTitulo &t) const
{
    const RIDOzCedente &c = Cedente();
    const QString modalidadeOperacao = c.Modalidade + c.Operacao;
    // Only the sum is checked, so 3 and 7 characters pass as well as 4 and 6. Another length would
    // shift the number and the digit behind it.
    if (modalidadeOperacao.size() != 10)
        throw Exception(QStringLiteral("%1: a modalidade \"%2\" e a operação \"%3\" do banco %4 devem somar 10 caracteres")
                            .arg(IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t)), c.Modalidade, c.Operacao, NomeNasMensagens()));
    return OnlyNumber(c.Agencia()).rightJustified(4, u'0') + modalidadeOperacao + t.NossoNumero() + CalcularDigitoVerificador(t);
}

QString RIDOzBancoABCBrasil::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    // The type is first turned back into the bank's code under the current layout, since the
    // motive groups are keyed by code. A type without a code has no description and gives an empty
    // text.
    bool temCodigo = false;
    const QString ocorrencia = Tabela().TipoOcorrenciaToCod(LayoutAtual(), tipo, &temCodigo);
    if (!temCodigo) return QString();
    bool grupo = false;
    const RIDOzTipoOcorrencia membro = grupoMotivoABC(ocorrencia, &grupo);
    // An occurrence outside the groups does not look at the table: motive "07" becomes "07 -
    // Outros Motivos".
    if (!grupo) return codigo + QStringLiteral(" - Outros Motivos");
    // the motive as the file writes it: another case or blanks are not the bank's codes
    if (codigo != codigo.trimmed().toUpper()) return QString();
    // Looks under the group's member, not under the type that came in, because the table files the
    // motives there.
    return Tabela().Motivo(membro, codigo);
}

// Adds the detail and then one record for each message, all from the same context. The detail is
// assembled before it is appended, so a title it refuses leaves no detail, no messages and no
// count behind.
void RIDOzBancoABCBrasil::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    const ContextoRegistro ctx = Contexto(&t, execucao, 0);
    execucao.Entradas().append(Layout(c400)->detalhe[0].montar(ctx));
    for (int i = 0; i < t.Mensagem.size(); ++i) execucao.Entradas().append(mensagem400ABC(i).montar(ctx));
    execucao.ContarTitulo(t);
}

// Overrides the reader so that a 400 return is refused with a clear message; the 400 layout
// declared above serves the remessa.
void RIDOzBancoABCBrasil::LerRetorno400(LeituraRetorno &) const
{
    throw Exception(QStringLiteral("O banco %1 não tem retorno CNAB 400: leia o retorno CNAB 240.").arg(NomeNasMensagens()));
}

void RIDOzBancoABCBrasil::LerRetorno240(LeituraRetorno &leitura) const
{
    const RIDOzBoleto &b = Boleto();
    // A reference into the reading, so the assignments below fill the file's beneficiary directly.
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const QString header = leitura.Linhas().value(0);
    // mid() counts from 0: offset 18 is position 19 and offset 32 is position 33, the places of
    // the CNPJ/CPF and the convênio in cabecalho240ABC.
    ca.CNPJCPF = OnlyNumber(header.mid(18, 14)).right(14);
    ca.CodigoCedente = header.mid(32, 20).trimmed();
    ca.Convenio = ca.CodigoCedente;
    // The agency and the account are copied from the configured beneficiary instead of being taken
    // from the file, so they cannot serve to tell whose file it is; the CNPJ/CPF check below does
    // that.
    ca.Agencia = Cedente().Agencia();
    ca.AgenciaDigito = Cedente().AgenciaDigito;
    ca.Conta = Cedente().Conta();
    ca.ContaDigito = Cedente().ContaDigito;
    // Compared as numbers, so zeros in front do not matter: "00012345678901" matches
    // "12345678901". With LeCedenteRetorno set the file may belong to another beneficiary and the
    // check is skipped.
    if (!b.LeCedenteRetorno && ca.CNPJCPF.toLongLong() != OnlyNumber(Cedente().CNPJCPF()).toLongLong())
        throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido"));

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Positions in this table count from 1, while the mid() calls on the line count from 0. Seu
    // número fills both SeuNumero and NumeroDocumento, and a payer type other than "1" is taken as
    // pJuridica.
    static const QList<CampoRetorno> camposT = {
        {47, 10, L::Texto, false, [](T &t, const V &v, R &) { t.setNossoNumeroComLargura(v.texto, 10); }},
        {58, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {59, 15, L::Aparado, false, [](T &t, const V &v, R &) { t.SeuNumero = t.NumeroDocumento = v.texto; }},
        {74, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {133, 1, L::Texto, false, [](T &t, const V &v, R &) { t.Sacado().Pessoa = v.texto == QLatin1String("1") ? pFisica : pJuridica; }},
        {134, 15, L::Aparado, false, [](T &t, const V &v, R &) { t.Sacado().CNPJCPF = v.texto; }},
        {149, 40, L::Aparado, false, [](T &t, const V &v, R &) { t.Sacado().NomeSacado = v.texto; }},
        {199, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
    };
    // the bank states the amount paid alone: it is also the amount received
    static const QList<CampoRetorno> camposU = CamposSegmentoU240RecebidoPago();
    const LayoutBanco &l = *Layout(c240);
    LerSegmentos240(leitura, l.seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(camposT, linha, t, leitura);
            // Must come before the motives, whose descriptions depend on the occurrence's type.
            // The code is read from positions 16 and 17.
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            // Both lists are emptied together, and each motive below adds one entry to both, so
            // the same index always means the same motive.
            t.MotivoRejeicaoComando.clear();
            t.DescricaoMotivoRejeicaoComando.clear();
            // For this occurrence the eight characters from position 214 are one code, not pairs;
            // splitting them would give false motives. The code serves as its own description.
            if (t.OcorrenciaOriginal.Tipo == toRetornoTituloDDARecusadoCIP) {
                t.MotivoRejeicaoComando.append(linha.mid(213, 8));
                t.DescricaoMotivoRejeicaoComando.append(linha.mid(213, 8));
                return;
            }
            // Five codes of two characters fill positions 214 to 223. Blank and "00" slots are
            // passed over without ending the loop, so "0100A5" gives "01" and "A5".
            for (int i = 0; i < 5; ++i) {
                const QString m = linha.mid(213 + 2 * i, 2);
                if (m.trimmed().isEmpty() || m == QLatin1String("00")) continue;
                t.MotivoRejeicaoComando.append(m);
                // The description may come back empty for a code the table does not know; it is
                // still added, to keep the lists in step.
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, m));
            }
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(camposU, linha, t, leitura); });
}

void RegistrarBancoABCBrasil()
{
    // Registers a factory, not an object: each call builds a new bank for the owner it receives,
    // and the shared declaration is built on the first one.
    RegistrarBanco(cobBancoABCBrasil, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoABCBrasil>(b); });
}
