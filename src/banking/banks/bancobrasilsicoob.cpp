/*
 * Declares one bank as data and reads its 240-column return. The functions build header, segment
 * and trailer records as lists of fields, each with a start, a width and a source for its text;
 * declaracaoBBSICOOB gathers them once with the bank's profile and text providers, and the
 * constructor hands that shared declaration to the base class. Writing a line runs the field
 * lambdas, which reach FormataNossoNumero by casting the context's bank. LerRetorno240 works the
 * other way, taking the file's header data first and then letting the T and U tables fill the
 * titles. Starts in the tables count from 1, while mid() counts from 0.
 */
#include "banking/banks/bancobrasilsicoob.h"

#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// One text for both directions: RecusaLayoutRemessa returns it and LerRetorno400 throws it, so
// remittance and return give the user the same reason.
const QString kSem400BBSICOOB = QStringLiteral("O Banco do Brasil pelo SICOOB não tem CNAB 400: use o CNAB 240.");

// An unset date is not greater than TDateTime() and becomes eight zeros, so the column keeps its
// width.
QString data8BBSICOOB(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }
const RIDOzBancoBrasilSICOOB &bancoBBSICOOB(C c) { return static_cast<const RIDOzBancoBrasilSICOOB &>(c.banco); }
CampoRegistro direitaBBSICOOB(int inicio, int tamanho, const char *nome, FonteCampo fonte)
{
    return CampoRegistro{inicio, tamanho, FormatoCampo::Direita, QString::fromUtf8(nome), std::move(fonte), {}, false};
}

// The fields must tile columns 1 to 240 without gap or overlap, each start being the previous
// start plus its width: 181 + 8 = 189, 189 + 8 = 197, 197 + 11 = 208, and 33 blanks from 208 end
// at 240. Widening one field means moving those after it; the same holds for the segments and the
// trailer.
RegistroCnab cabecalhoBBSICOOB()
{
    RegistroCnab r{QStringLiteral("BB SICOOB 240: header"), 240, false, {Fixo(1, 18, QStringLiteral("75600001R0000000  "))}, {}};
    r.campos += QList<CampoRegistro>{
        Numerico(19, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Numerico(23, 7, QStringLiteral("código de transmissão"), [](C c) { return c.cedente.CodigoTransmissao.trimmed(); }, true),
        Numerico(30, 11, QStringLiteral("conta e dígito"), [](C c) { return OnlyNumber(c.cedente.Conta()) + c.cedente.ContaDigito.trimmed(); }, true),
        Brancos(41, 30),
        Texto(71, 30, QStringLiteral("nome do beneficiário"), [](C c) { return VIRaUtil::TiraAcentos(c.cedente.Nome.trimmed()).toUpper(); }),
        Brancos(101, 80),
        Numerico(181, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(189, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Zeros(197, 11), Brancos(208, 33),
    };
    return r;
}

// Bank, batch and type, the title's two segments numbered by its place in the list, the movement.
QList<CampoRegistro> inicioSegmentoBBSICOOB(const QString &letra, int k)
{
    // These fields fill columns 1 to 17, so each segment's own list starts at 18. The lambda keeps
    // k by copy because it runs when a line is written, after this call has returned.
    return {
        Fixo(1, 8, QStringLiteral("00000003")),
        Numerico(9, 5, QStringLiteral("sequência"), [k](C c) { return QString::number(c.execucao.SequenciaDoTitulo(2, k, 0)); }, true),
        Fixo(14, 1, letra), Brancos(15, 1),
        Texto(16, 2, QStringLiteral("movimento"), [](C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
    };
}

// A species missing from the table passes through as it stands: "DM" gives "02", and a title that
// already holds "02" keeps it. The lookup is case-sensitive.
QString especieBBSICOOB(const RIDOzTitulo &t)
{
    static const QHash<QString, QString> m = {{"DM", "02"}, {"LC", "07"}, {"RC", "17"}, {"NP", "12"}, {"NS", "20"}, {"ND", "19"}, {"DS", "04"}};
    return m.value(t.EspecieDoc, t.EspecieDoc);
}

// The charge: a fine ("3", its percentage) before interest ("2", its amount), else "1".
bool multaBBSICOOB(const RIDOzTitulo &t) { return t.PercentualMulta > Decimal(); }
// Strictly above zero, as for the fine: a zero amount counts as no interest.
bool jurosBBSICOOB(const RIDOzTitulo &t) { return t.ValorMoraJuros > Currency(); }

// The days from the due date to the protest, "00" without a protest date; more than 99 refused.
QString diasProtestoBBSICOOB(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    if (!(t.DataProtesto() > TDateTime())) return QStringLiteral("00");
    // A protest date before the due date counts as 0 days and comes out as "00", the same as no
    // protest date at all. A span of 5 days gives "05" and 99 still fits; 100 refuses the title
    // instead of spilling into the next field.
    const int dias = std::max(0, DiasEntre(t.Vencimento(), t.DataProtesto()));
    if (dias > 99) throw RecusaTitulo(c, QStringLiteral("o prazo de protesto de %1 dias não cabe nas 2 posições do segmento P").arg(dias));
    return QString::number(dias).rightJustified(2, u'0');
}

// Segment P carries the title itself. Some columns depend on each other: 118 with 119 (charge),
// 143 with 151 (discount) and 221 with 222 (protest), so a rule changed in one has to change in
// its partner. The protest flag is derived from the day count, hence 0 days also writes flag "0".
RegistroCnab segmentoPBBSICOOB()
{
    RegistroCnab r{QStringLiteral("BB SICOOB 240: segmento P"), 240, false, inicioSegmentoBBSICOOB(QStringLiteral("P"), 1), {}};
    r.campos += QList<CampoRegistro>{
        Brancos(18, 23),
        Numerico(41, 17, QStringLiteral("nosso número"), [](C c) { return bancoBBSICOOB(c).FormataNossoNumero(*c.titulo); }, true),
        Fixo(58, 1, QStringLiteral("9")),
        CampoRegistro{59, 2, FormatoCampo::Brancos, QStringLiteral("espécie"), [](C c) { return especieBBSICOOB(*c.titulo); }, {}, true},
        Fixo(61, 2, QStringLiteral("2 ")),
        direitaBBSICOOB(63, 15, "seu número", [](C c) { return c.titulo->SeuNumero; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return data8BBSICOOB(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(101, 6, QStringLiteral("000000")),
        Texto(107, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Brancos(108, 2),
        Texto(110, 8, QStringLiteral("data de processamento"), [](C c) { return data8BBSICOOB(c.titulo->DataProcessamento); }),
        // one charge: the fine ("3", a percentage: one held as an amount converted) or the interest ("2");
        // a title with both is refused, neither being dropped
        Texto(118, 1, QStringLiteral("código da cobrança"), [](C c) {
            // Refusing both charges here is what lets the amount at 119 test the fine first
            // without losing the interest.
            const RIDOzTitulo &t = *c.titulo;
            if (multaBBSICOOB(t) && jurosBBSICOOB(t))
                throw RecusaTitulo(c, QStringLiteral("o título tem multa e juros; o segmento P do %1 leva um dos dois").arg(c.banco.NomeNasMensagens()));
            return multaBBSICOOB(t) ? QStringLiteral("3") : jurosBBSICOOB(t) ? QStringLiteral("2") : QStringLiteral("1"); }),
        Numerico(119, 15, QStringLiteral("valor da cobrança"), [](C c) {
            // Repeats the order of the tests at 118, so code and amount speak of the same charge:
            // "3" goes with the percentage, "2" with the interest, and "1" with an empty text.
            const RIDOzTitulo &t = *c.titulo;
            if (multaBBSICOOB(t)) return PercentualX100(RIDOzBancoBradesco::MultaPercentual(t));
            return jurosBBSICOOB(t) ? TextoCentavos(t.ValorMoraJuros) : QString(); }, true),
        Fixo(134, 9, QStringLiteral("000000000")),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            // The date goes out only with a discount above zero; a date left in a title without a
            // discount is replaced by zeros.
            return c.titulo->ValorDesconto > Currency() ? data8BBSICOOB(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Brancos(166, 15),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        direitaBBSICOOB(196, 25, "número do documento", [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(221, 1, QStringLiteral("protesto"), [](C c) { return diasProtestoBBSICOOB(c) == QLatin1String("00") ? QStringLiteral("0") : QStringLiteral("1"); }),
        Texto(222, 2, QStringLiteral("dias de protesto"), diasProtestoBBSICOOB),
        Fixo(224, 6, QStringLiteral("000009")), Zeros(230, 11),
    };
    return r;
}

// Three-way, unlike the payer's type in segment Q: a guarantor who is neither a natural nor a
// legal person gives "09", where the payer's column falls back to "02".
QString pessoaBBSICOOB(RIDOzPessoa p)
{
    return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("09");
}

RegistroCnab segmentoQBBSICOOB()
{
    RegistroCnab r{QStringLiteral("BB SICOOB 240: segmento Q"), 240, false, inicioSegmentoBBSICOOB(QStringLiteral("Q"), 2), {}};
    r.campos += QList<CampoRegistro>{
        Texto(18, 2, QStringLiteral("tipo do pagador"), [](C c) { return c.titulo->Sacado().Pessoa == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        Numerico(20, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        direitaBBSICOOB(34, 40, "pagador", [](C c) { return c.titulo->Sacado().NomeSacado; }),
        direitaBBSICOOB(74, 40, "endereço", [](C c) {
            // Street "X", number "10" and complement "B" give "X, 10, B"; an empty complement
            // takes its comma with it. The text is not cut here, fitting it to 40 columns being
            // left to the field.
            const RIDOzSacado &s = c.titulo->Sacado();
            QString e = s.Logradouro + QStringLiteral(", ") + s.Numero;
            if (!s.Complemento.isEmpty()) e += QStringLiteral(", ") + s.Complemento;
            return e; }),
        direitaBBSICOOB(114, 15, "bairro", [](C c) { return c.titulo->Sacado().Bairro; }),
        Numerico(129, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
        direitaBBSICOOB(137, 15, "cidade", [](C c) { return c.titulo->Sacado().Cidade; }),
        direitaBBSICOOB(152, 2, "UF", [](C c) { return c.titulo->Sacado().UF; }),
        Texto(154, 2, QStringLiteral("tipo do avalista"), [](C c) { return pessoaBBSICOOB(c.titulo->Sacado().SacadoAvalista.Pessoa); }),
        // the guarantor's digits, as the payer's
        Numerico(156, 14, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Brancos(210, 31),
    };
    return r;
}

// Count and total are read from execucao when the line is written, so the trailer is right only
// after the last title. With 6 records counted the field says 8, the two extra being the file's
// header and trailer.
RegistroCnab rodapeBBSICOOB()
{
    RegistroCnab r{QStringLiteral("BB SICOOB 240: trailer"), 240, false, {Fixo(1, 8, QStringLiteral("00000005")), Brancos(9, 9)}, {}};
    r.campos += QList<CampoRegistro>{
        Numerico(18, 6, QStringLiteral("registros"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
        Numerico(24, 17, QStringLiteral("valor dos títulos"), [](C c) { return TextoCentavos(c.execucao.VlrRegsCobranca); }, true),
        Zeros(41, 6), Brancos(47, 194),
    };
    return r;
}

// Built on the first call and kept in a function-local static, whose initialisation C++ makes
// thread-safe; later calls share the same const object. Nothing that belongs to one bank instance
// may be stored in it, which is why the lambdas take the bank as an argument.
std::shared_ptr<const DeclaracaoBanco> declaracaoBBSICOOB()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoBrasilSICOOB");
        p.Numero = 1;
        p.Digito = 9;
        p.Nome = QStringLiteral("Banco do Brasil");
        p.NomeMensagens = QStringLiteral("Banco do Brasil Sicoob");
        // The profile's own number is 1, but the header record opens with 756 and returns are
        // matched on 756. The header's literal does not follow this value, so the two must be
        // changed together.
        p.NumeroCorrespondente = 756;
        p.NumerosRetorno = {756};
        // Used again below as the count of digits kept from the return's number. With the 10 of
        // the convênio it makes up the 17 columns of the nosso número in segment P.
        p.TamanhoMaximoNossoNum = 7;
        p.TamanhoConta = 8;
        p.TamanhoAgencia = 4;
        p.TamanhoCarteira = 2;
        // The title pointer is dereferenced without a test, so the free field can be asked for
        // only with a title.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzBancoBrasilSICOOB &>(b).CampoLivreBBSICOOB(*t);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzBancoBrasilSICOOB &>(b).FormataNossoNumero(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            // Agency 1234 with digit 5 and account 678 with digit 9 give "1234-5/00000678-9".
            // Passing through a number drops outer blanks and leading zeros before the padding to
            // 8, so "0678" and "678" print alike.
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + QString::number(c.Conta().trimmed().toLongLong()).rightJustified(8, u'0') + u'-' +
                   c.ContaDigito;
        });
        d->provedores.insert(QStringLiteral("MontarCampoCarteira"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->Carteira(); });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("bbsicoob"));
        // P stands before Q to match the k given to each (1 and 2), on which the sequence numbers
        // are based.
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPBBSICOOB(), segmentoQBBSICOOB()}, {cabecalhoBBSICOOB()}, {rodapeBBSICOOB()});
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        // Segment T gives back the remittance's number: the convênio in ten digits, then the title's
        // own seven.
        l240.nossoNumeroRetorno.guardar = p.TamanhoMaximoNossoNum;
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoBrasilSICOOB::RIDOzBancoBrasilSICOOB(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoBBSICOOB()) {}

// Convênio 12345 and number 0000001 give "00000123450000001". rightJustified pads but does not
// cut, and the number is not padded here, so 17 digits come out only when the convênio has at most
// 10 and the title already holds 7. Segment P and the check digit both use this text.
QString RIDOzBancoBrasilSICOOB::FormataNossoNumero(const RIDOzTitulo &t) const
{
    return OnlyNumber(Cedente().Convenio).rightJustified(10, u'0') + t.NossoNumero();
}

// Convênio 1234567890 with number 0000001 gives the sum 302, and 302 mod 11 = 5, so the digit is
// "5". With number 0000004 the sum is 329, the remainder 10 and the digit "0".
QString RIDOzBancoBrasilSICOOB::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    // weights 9, 8, ..., 2 from the right, again from 9; the remainder itself, "0" for 10
    const QString doc = FormataNossoNumero(t);
    int soma = 0, peso = 9;
    for (int i = doc.size() - 1; i >= 0; --i) {
        // A character that is not a digit adds nothing but still uses up a weight, so the digits
        // to its left keep the weight of their position.
        soma += (doc[i].isDigit() ? doc[i].digitValue() : 0) * peso;
        peso = peso == 2 ? 9 : peso - 1;
    }
    const int r = soma % 11;
    return r == 10 ? QStringLiteral("0") : QString::number(r);
}

QString RIDOzBancoBrasilSICOOB::CampoLivreBBSICOOB(const RIDOzTitulo &t) const
{
    const QString convenio = OnlyNumber(Cedente().Convenio);
    // The digits are counted after OnlyNumber, so punctuation is accepted. Unlike
    // FormataNossoNumero, this method does not pad a short convênio.
    if (convenio.size() != 10)
        throw Exception(QStringLiteral("%1: o convênio \"%2\" do Banco do Brasil pelo SICOOB deve ter 10 dígitos")
                            .arg(IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t)), Cedente().Convenio));
    // 6 + 10 + 7 + 2 make the 25 digits, as long as the title holds a number of 7. The carteira is
    // filled on the right and then cut to two: "1" becomes "10", and so does "109".
    return QStringLiteral("000000") + convenio + t.NossoNumero() + t.Carteira().leftJustified(2, u'0').left(2);
}

// The code arrives as an integer and goes back to text without padding, so a reason read as "03"
// is looked up as "3".
QString RIDOzBancoBrasilSICOOB::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return Tabela().Motivo(tipo, QString::number(codigo));
}

QString RIDOzBancoBrasilSICOOB::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const { return layout == c400 ? kSem400BBSICOOB : QString(); }

void RIDOzBancoBrasilSICOOB::LerRetorno400(LeituraRetorno &) const { throw Exception(kSem400BBSICOOB); }

void RIDOzBancoBrasilSICOOB::LerRetorno240(LeituraRetorno &leitura) const
{
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const LinhasRetorno &linhas = leitura.Linhas();
    const QString header = linhas.value(0), lote = linhas.value(1);
    // the file's date at 189-196
    const QString data = header.mid(188, 8);
    // A date of zeros leaves DataArquivo unset instead of going through the date reader.
    leitura.DataArquivo = LeituraRetorno::Inteiro(data) > 0 ? leitura.DataDDMMAAAA(data) : TDateTime();
    ca.Nome = header.mid(70, 30).trimmed();
    // The document comes from the file's second line, at columns 136 to 149, and its type from
    // columns 134 and 135 of that line.
    ca.CNPJCPF = OnlyNumber(lote.mid(135, 14));
    ca.TipoInscricao = LeituraRetorno::Inteiro(lote.mid(133, 2)) == 1 ? pFisica : pJuridica;
    // These values are copied from the configured cedente, not read from the file, so checking
    // them against the cedente would prove nothing. That leaves the document as the one value
    // passed to ValidarDadosRetorno, before a segment is read.
    ca.Agencia = Cedente().Agencia();
    ca.AgenciaDigito = Cedente().AgenciaDigito;
    ca.Conta = Cedente().Conta();
    ca.ContaDigito = Cedente().ContaDigito;
    ca.CodigoCedente = Cedente().CodigoCedente;
    ca.Convenio = Cedente().Convenio;
    ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Each row holds a start, a width, a way of reading and a setter. The tables are static and
    // shared by later calls, so the setters capture nothing and get the title and the reader as
    // arguments.
    static const QList<CampoRetorno> camposT = {
        {106, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {60, 15, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {58, 2, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {75, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {83, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        // the number of the file, all its twenty digits, the bank's width left as it is
        {38, 20, L::Aparado, false, [](T &t, const V &v, R &) { t.setNossoNumeroComLargura(OnlyNumber(v.texto), 20); }},
        {200, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
    };
    static const QList<CampoRetorno> camposU = {
        {48, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {33, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {18, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {123, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrosCreditos = v.valor; }},
        {63, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; }},
        {138, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {146, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
    // Layout can be dereferenced at once because the declaration appends a c240 layout. Its
    // selector names T and then U, the order of the two callbacks below.
    const LayoutBanco &l = *Layout(c240);
    LerSegmentos240(leitura, l.seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(camposT, linha, t, leitura);
            // The occurrence is dealt with before the loop, which looks each reason up under
            // t.OcorrenciaOriginal.Tipo.
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            // Up to five reasons of two characters, at offsets 214, 216, 218, 220 and 222.
            for (int i = 0; i < 5; ++i) {
                const QString m = linha.mid(214 + 2 * i, 2);
                // A blank slot is skipped without ending the loop, so a code after it is still
                // read. Code and description are appended together to keep the two lists in step.
                if (m.trimmed().isEmpty()) continue;
                t.MotivoRejeicaoComando.append(m);
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, LeituraRetorno::Inteiro(m)));
            }
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(camposU, linha, t, leitura); });
}

void RegistrarBancoBrasilSICOOB()
{
    // The factory makes a new bank object for the owner that asks, and the caller takes ownership
    // through the unique_ptr.
    RegistrarBanco(cobBancoDoBrasilSICOOB, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoBrasilSICOOB>(b); });
}
