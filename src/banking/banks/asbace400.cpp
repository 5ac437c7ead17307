/*
 * Describes the 400-position remittance of the ASBACE banks as lists of fields, and reads their
 * return file back into titles. What differs between banks comes in through LayoutAsbace400: the
 * account code, the number format, the interest, the motives' place. The header and detail
 * builders return records whose functions take their values from the context of each title, and
 * the small helpers turn a title's data into the codes of the layout or refuse the title. The
 * reader takes the header first, checks whose file it is, and then goes through the details.
 */
#include "banking/banks/asbace400.h"

#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/banks/retornobanco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// A date not after the default TDateTime is written as zeros; 5 March 2024 becomes 050324.
QString data6Asbace(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }

// Fills the four positions of the instructions. A protest date later than the due date takes all
// four, and Instrucao1 and Instrucao2 are then not written.
QString instrucoesAsbace(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    if (t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento()) {
        // Five days from due date to protest give "P605". More than 99 would need a third digit
        // and shift the fields after it, so the title is refused.
        const int dias = DiasEntre(t.Vencimento(), t.DataProtesto());
        if (dias > 99) throw RecusaTitulo(c, QStringLiteral("o valor \"%1\" do campo dias de protesto não cabe em 2 posições").arg(dias));
        return QStringLiteral("P6") + QString::number(dias).rightJustified(2, u'0');
    }
    // Brings an instruction to exactly two characters: an empty one becomes "00", "7" becomes
    // "07", and a longer one is refused rather than cut.
    const auto dois = [&c](const QString &s, const char *nome) {
        const QString v = s.trimmed().rightJustified(2, u'0');
        if (v.size() > 2) throw RecusaTitulo(c, QStringLiteral("o valor \"%1\" do campo %2 não cabe em 2 posições").arg(v, QLatin1String(nome)));
        return v;
    };
    return dois(t.Instrucao1, "instrução 1") + dois(t.Instrucao2, "instrução 2");
}

// The collecting agency (143-147) and the issue code (148-149) by who issues the slip; the bank's
// pre-issue has no code in the layout and refuses the title.
QString emissaoAsbace(C c, bool agencia)
{
    // Both fields come from one switch so that they agree: a slip issued by the client gives 00501
    // and 01, one issued by the bank 00000 and 21.
    switch (c.cedente.ResponEmissao) {
    case tbCliEmite:
    case tbBancoNaoReemite: return agencia ? QStringLiteral("00501") : QStringLiteral("01");
    case tbBancoEmite:
    case tbBancoReemite: return agencia ? QStringLiteral("00000") : QStringLiteral("21");
    default: throw RecusaTitulo(c, QStringLiteral("a emissão escolhida não tem código no CNAB 400 do banco %1").arg(c.banco.NomeNasMensagens()));
    }
}

QString inscricaoAsbace(C c)
{
    // A beneficiary who is neither a person nor a company stops the title here, whereas the
    // payer's type in the detail falls back to 99.
    switch (c.cedente.TipoInscricao()) {
    case pFisica: return QStringLiteral("01");
    case pJuridica: return QStringLiteral("02");
    default: throw RecusaTitulo(c, QStringLiteral("o tipo de inscrição do beneficiário não tem código no CNAB 400 do banco %1").arg(c.banco.NomeNasMensagens()));
    }
}

// Turns the species code of the return into its abbreviation. Two code ranges lead to the same
// result, so 2 and 22 both read as NP. A blank field gives "99", while a code outside the list
// gives "DV".
QString especieLidaAsbace(const QString &s)
{
    if (s.trimmed().isEmpty()) return QStringLiteral("99");
    switch (LeituraRetorno::Inteiro(s)) {
    case 1: case 21: return QStringLiteral("DM");
    case 2: case 22: return QStringLiteral("NP");
    case 3: case 23: return QStringLiteral("NS");
    case 4: case 24: return QStringLiteral("CS");
    case 5: case 25: return QStringLiteral("RC");
    case 10: case 30: return QStringLiteral("LC");
    case 11: case 31: return QStringLiteral("DS");
    default: return QStringLiteral("DV");
    }
}

}  // namespace

RegistroCnab CabecalhoAsbace400(const LayoutAsbace400 &l)
{
    // Fields are given by first position, counted from 1, and width. They must follow one another
    // without a gap: 27 plus 11 is 38, where the next begins, and 395 plus 6 closes the 400.
    // Changing one width means moving the fields after it.
    RegistroCnab r{l.banco + QStringLiteral(": header"), 400, true, {}, {}};
    // Copied out of the layout so that the lambda holds its own copy, not a reference to l, which
    // the returned record may outlive.
    const auto conta = l.codigoConta;
    r.campos = {
        Fixo(1, 26, QStringLiteral("01REMESSA01COBRANCA")),
        Numerico(27, 11, QStringLiteral("código da conta"), [conta](C c) { return conta(c.banco); }, true),
        Brancos(38, 9),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, l.numero), Fixo(80, 8, l.nome), Brancos(88, 7),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyy")); }),
        Brancos(101, 294), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

RegistroCnab DetalheAsbace400(const LayoutAsbace400 &l)
{
    RegistroCnab r{l.banco + QStringLiteral(": detalhe"), 400, true, {Fixo(1, 1, QStringLiteral("1"))}, {}};
    const auto conta = l.codigoConta;
    // The same contiguous positions as in the header, here starting at 2 because position 1 is the
    // fixed "1". The last field begins at 395 and takes its number from the execution, as the
    // line's place in the file isn't known when the list is built.
    r.campos += QList<CampoRegistro>{
        Texto(2, 2, QStringLiteral("tipo de inscrição"), inscricaoAsbace),
        CampoRegistro{4, 14, l.cpfZerosAtras ? FormatoCampo::ZerosDireita : FormatoCampo::Zeros, QStringLiteral("CNPJ/CPF do beneficiário"),
                      [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, {}, true},
        Numerico(18, 11, QStringLiteral("código da conta"), [conta](C c) { return conta(c.banco); }, true),
        Brancos(29, 9),
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        CampoRegistro{63, 10, l.formatoNossoNumero, QStringLiteral("nosso número"), l.nossoNumero, {}, true},
        Texto(73, 1, QStringLiteral("multa"), [](C c) { return c.titulo->PercentualMulta > Decimal() ? QStringLiteral("1") : QStringLiteral("0"); }),
        // the layout has no amount code: a fine held as an amount is written as its rate
        Numerico(74, 9, QStringLiteral("percentual da multa"), [](C c) { return PercentualX100(RIDOzBancoBradesco::MultaPercentual(*c.titulo)); }, true),
        Brancos(83, 6), Fixo(89, 4, QStringLiteral("0000")),
        Texto(93, 1, QStringLiteral("tipo do avalista"), [](C c) {
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            // The document decides whether there is a guarantor: without one the type is 0,
            // whatever Pessoa says. With one, a person gives 1, a company 2 and any other type 9.
            if (a.CNPJCPF.trimmed().isEmpty()) return QStringLiteral("0");
            return a.Pessoa == pFisica ? QStringLiteral("1") : a.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("9"); }),
        Numerico(94, 14, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(108, 1, QStringLiteral("carteira"), l.carteira),
        Texto(109, 2, QStringLiteral("comando"), [](C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return data6Asbace(c.titulo->Vencimento()); }),
        Fixo(127, 3, QStringLiteral("000")),
        Numerico(130, 10, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 3, l.numero),
        Texto(143, 5, QStringLiteral("agência cobradora"), [](C c) { return emissaoAsbace(c, true); }),
        Texto(148, 2, QStringLiteral("emissão"), [](C c) { return emissaoAsbace(c, false); }),
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return data6Asbace(c.titulo->DataDocumento); }),
        Texto(157, 4, QStringLiteral("instruções"), instrucoesAsbace),
        Texto(161, 1, QStringLiteral("tipo dos juros"), l.tipoJuros),
        Numerico(162, 12, QStringLiteral("juros"), l.juros, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            // Any discount date before 1 January 2000 counts as none and is written as zeros; with
            // two digits for the year, 1999 would otherwise go out as 99.
            const TDateTime d = c.titulo->DataDesconto;
            return d < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : data6Asbace(d); }),
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(193, 13, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(206, 13, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](C c) {
            const RIDOzPessoa p = c.titulo->Sacado().Pessoa;
            // Here an unknown type has a code of its own, so the title goes on with 99.
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("nome do pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado().Logradouro + c.titulo->Sacado().Numero; }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        // the CEP's eight digits (a hyphen would push its last digit out)
        Texto(327, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }),
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 40, QStringLiteral("mensagem"), [](C c) { return c.titulo->Mensagem.value(0); }),
        Fixo(392, 3, QStringLiteral("000")),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    return r;
}

// Fills the reading with the beneficiary of the file and its titles. The common header reading
// comes first, and its returned reference is then completed with what this layout knows. The
// checks on the owner come before the details, so a file of another beneficiary is refused before
// a title is read from it.
void LerRetornoAsbace400(const RIDOzBancoClass &banco, LeituraRetorno &leitura, const LayoutAsbace400 &l)
{
    const RIDOzBoleto &b = banco.Boleto();
    CedenteArquivo &ca = LerCabecalhoRetorno400(banco, leitura);
    const QString header = leitura.Linhas().value(0);
    // mid counts from 0, so index 94 is position 95, where the remittance header also has its
    // date. A zero or blank date leaves DataArquivo as it was.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    // A header alone: no titles, and no detail to take the inscription from.
    if (leitura.Linhas().size() < 3) return;
    // The second line is the first detail; the inscription is taken from it because the header has
    // none.
    const QString primeira = leitura.Linhas().value(1);
    // The header's account code is the one the remittance writes; it has no agency: the configured
    // one stays, as the account digit when the code does not carry it.
    const QString codigoConta = OnlyNumber(header.mid(26, 11));
    // When the code carries the digit, the last figure is split off: 00000012345 gives the account
    // 0000001234 and the digit 5.
    ca.Conta = l.codigoComDigito ? codigoConta.left(codigoConta.size() - 1) : codigoConta;
    ca.ContaDigito = l.codigoComDigito ? codigoConta.right(1) : banco.Cedente().ContaDigito;
    ca.Agencia = banco.Cedente().Agencia();
    ca.AgenciaDigito = banco.Cedente().AgenciaDigito;
    ca.CodigoCedente = banco.Cedente().CodigoCedente;
    // Any code other than 1 counts as a company. A company's number takes all 14 positions from
    // the 4th; a person's 11 digits are read from the 7th, skipping three positions in front.
    const bool fisica = LeituraRetorno::Inteiro(primeira.mid(1, 2)) == 1;
    ca.TipoInscricao = fisica ? pFisica : pJuridica;
    ca.CNPJCPF = fisica ? primeira.mid(6, 11) : primeira.mid(3, 14);
    if (!b.LeCedenteRetorno) {
        // Compared as numbers, so that leading zeros and punctuation make no difference: 00123
        // equals 123. These checks are left out when LeCedenteRetorno asks for the beneficiary to
        // be taken from the file.
        if (OnlyNumber(ca.CNPJCPF).toLongLong() != OnlyNumber(banco.Cedente().CNPJCPF()).toLongLong())
            throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        // against the account code the remittance writes, not the bare account
        if (codigoConta.toLongLong() != l.codigoConta(banco).toLongLong())
            throw Exception(QStringLiteral("Agencia\\Conta do arquivo inválido"));
    }

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Position counted from 1, width, kind of reading, and where the value goes. The list is
    // static, built once for every bank that comes through here, so its functions capture nothing;
    // whatever depends on the layout belongs in the function passed to LerDetalhes400 below.
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {117, 10, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        // the occurrence's date is the credit's and the write-off's
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; t.DataCredito = v.data; t.DataBaixa = v.data; }},
        {174, 2, L::Texto, false, [](T &t, const V &v, R &) { t.EspecieDoc = especieLidaAsbace(v.texto); }},
        {147, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {156, 10, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {215, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorPago = v.valor; t.ValorRecebido = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {280, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrosCreditos = v.valor; }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {63, 8, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
        {108, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {83, 2, L::Texto, false, [](T &t, const V &v, R &) { t.CodigoLiquidacao = v.texto; }},
    };
    LerDetalhes400(banco, leitura, campos, [&banco, &l, &leitura](RIDOzTitulo &t, const QString &linha, int) {
        // Depends on the fields above being read already, since both amounts come from them. With
        // 100.00 paid and a fee of 2.50, 97.50 is received; without the option, the received
        // amount stays equal to the paid one.
        if (l.recebidoMenosDespesa) t.ValorRecebido = t.ValorPago - t.ValorDespesaCobranca;
        // Each slot's code and text as the titles before had them: a file repeats its few motives.
        static const char casas[8] = {};
        // Room for one code per slot, as blank slots are also appended.
        t.MotivoRejeicaoComando.reserve(t.MotivoRejeicaoComando.size() + l.motivos);
        for (int i = 0; i < l.motivos; ++i) {
            // inicioMotivos counts from 1 and each slot takes two characters: with a start of 81,
            // the third slot (i = 2) is at index 80 + 4 = 84, which is position 85.
            const QStringView bruto = QStringView(linha).mid(l.inicioMotivos - 1 + 2 * i, 2);
            // A blank slot is kept as "00", so the code's place in the list still tells its slot.
            // The address inside casas, not its content, is what identifies the slot; i % 8 keeps
            // it within the array when a layout has more than eight.
            const QString m = bruto.trimmed().isEmpty() ? QStringLiteral("00") : leitura.TextoDoCampo(&casas[i % 8], bruto);
            t.MotivoRejeicaoComando.append(m);
            // "00" gets no description, so the two lists may differ in length: slots 05, blank and
            // 12 give three codes and two descriptions. Don't pair them by index.
            if (m != QLatin1String("00")) {
                const RIDOzTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
                const int codigo = LeituraRetorno::Inteiro(m);
                // The same code can mean different things under different occurrences, so the type
                // goes along with the code when the text is looked up.
                t.DescricaoMotivoRejeicaoComando.append(leitura.TextoGuardado(&casas, tipo, codigo, [&] {
                    return banco.CodMotivoRejeicaoToDescricao(tipo, codigo);
                }));
            }
        }
    });
}
