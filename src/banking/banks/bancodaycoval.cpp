/*
 * Declares one bank's slip, CNAB 400 remittance and return rules mostly as data, and overrides the
 * few steps that data cannot express. A single shared DeclaracaoBanco holds the profile, the
 * check-digit rule, the barcode's free field and the record layouts, which take RIDOzBancoPine's
 * records and put this bank's fields at their positions. Going out, a field's function reads the
 * title through ContextoRegistro and returns its text or throws RecusaTitulo. Coming back, the
 * overrides check the beneficiary, map positions to title fields and collect reason codes. The
 * remittance's file name is chosen separately, from what the target folder already holds.
 */
#include "banking/banks/bancodaycoval.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

#include <QDir>
#include <QFileInfo>

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// An unset date gives six zeros, so the field still holds digits; 5 March 2024 gives 050324.
QString ddmmaaDaycoval(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }

// The eight digits the bank keeps of the nosso número; a number with more is refused, never cut.
QString oitoDaycoval(C c)
{
    // Passing through a number drops punctuation and leading zeros before the width is judged:
    // 0012345678 becomes 12345678 and fits, 0000000123 comes out as 00000123, and 1234567890 is
    // refused. A nosso número without digits gives 00000000.
    const QString nn = OnlyNumber(c.titulo->NossoNumero());
    const QString n = QString::number(nn.toLongLong());
    if (n.size() > 8) throw RecusaTitulo(c, QStringLiteral("o nosso número %1 não cabe nas 8 posições do banco Banco Daycoval").arg(c.titulo->NossoNumero()));
    return n.rightJustified(8, u'0');
}

// A value the bank's detail has no field for.
CampoRegistro semCampoDaycoval(int inicio, int tamanho, const QString &nome, bool (*tem)(const RIDOzTitulo &), bool brancos = false)
{
    // The function throws when tem finds the value on the title; otherwise its empty result leaves
    // the field to its filler, blanks or zeros as brancos says. Since tem is a plain function
    // pointer, the lambdas passed for it cannot capture anything.
    CampoRegistro c{inicio, tamanho, brancos ? FormatoCampo::Brancos : FormatoCampo::Zeros, nome, [nome, tem](C c) {
        if (tem(*c.titulo)) throw RecusaTitulo(c, QStringLiteral("o banco Banco Daycoval não recebe %1 no arquivo de remessa").arg(nome));
        return QString(); }, {}, false};
    return c;
}

RegistroCnab nfeDaycoval()
{
    // One invoice a record, its slot the family's.
    return RIDOzBancoPine::NFe400(QStringLiteral("Daycoval 400: nota fiscal tipo 4"), 1);
}

// Built on the first call and shared by the instances created later, so its lambdas must take
// whatever varies from the bank and title they are handed.
std::shared_ptr<const DeclaracaoBanco> declaracaoDaycoval()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoDaycoval");
        p.Numero = 707;
        p.Digito = 2;
        p.Nome = QStringLiteral("Banco Daycoval");
        p.TamanhoMaximoNossoNum = 10;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 3;
        p.TamanhoNumeroDocumento = 10;
        RegraDigito r;
        r.formula = frModulo10;
        r.inicial = 1;
        r.final = 2;
        r.atual = 2;
        d->digitoNossoNumero = r;
        // The text under the check digit: agency, carteira and ten-digit number, or just the last
        // two for the carteiras of CarteiraSemAgencia. With agency 0001 and number 123, carteira
        // 109 gives 00011090000000123, while carteira 104 gives 1040000000123.
        d->documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const QString nn = t->NossoNumero().rightJustified(10, u'0');
            return RIDOzBancoDaycoval::CarteiraSemAgencia(t->Carteira()) ? t->Carteira() + nn : b.Cedente().Agencia() + t->Carteira() + nn;
        };
        // The barcode's free field has 25 positions. Agency 4, carteira 3, number 10 and digit 1
        // leave 7 for Operacao, which is joined without padding, as are agency and carteira, so
        // the configured values must already have their full width.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + t->Carteira() + c.Operacao + t->NossoNumero().rightJustified(10, u'0') + b.CalcularDigitoVerificador(*t);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // The second insert counts the slash added by the first, so their order matters:
            // 1090000000123 becomes 109/0000000123, then 109/0000000123- with the digit after it.
            // The offsets assume a carteira of three characters.
            QString s = t->Carteira() + t->NossoNumero().rightJustified(10, u'0');
            s.insert(3, u'/');
            s.insert(14, u'-');
            return s + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.Conta() + u'-' + c.ContaDigito;
        });
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QStringLiteral("Pagavel em toda rede bancaria");
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("daycoval"));
        // Takes the base class's detail record and states the fields in which this bank differs; a
        // position not listed here is decided by Detalhe400.
        const RegistroCnab detalhe = ComCampos(RIDOzBancoPine::Detalhe400(QString()), QStringLiteral("Daycoval 400: detalhe tipo 1"), {
            Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
            Numerico(63, 8, QStringLiteral("nosso número"), oitoDaycoval, true),
            Texto(71, 13, QStringLiteral("nosso número da versão 4"), [](C c) {
                // Five zeros and the eight digits fill the 13 positions, but just for layout
                // version 4; other versions leave the field empty.
                return c.banco.Perfil().LayoutVersaoLote == 4 ? QStringLiteral("00000") + oitoDaycoval(c) : QString(); }),
            semCampoDaycoval(84, 24, QStringLiteral("multa"), [](const RIDOzTitulo &t) { return t.PercentualMulta > Decimal(); }, true),
            Texto(108, 1, QStringLiteral("carteira"), [](C c) {
                // Versions 3 and 4 write their own number as the carteira code and any other
                // version writes 6, so the title's own carteira plays no part in this position.
                const int v = c.banco.Perfil().LayoutVersaoLote;
                return v == 3 ? QStringLiteral("3") : v == 4 ? QStringLiteral("4") : QStringLiteral("6"); }),
            Texto(111, 10, QStringLiteral("número do documento"), [](C c) {
                return c.titulo->NumeroDocumento.isEmpty() ? c.titulo->SeuNumero : c.titulo->NumeroDocumento; }),
            Texto(148, 2, QStringLiteral("espécie"), [](C c) {
                // The bank's table is asked first, in upper case. A species it does not list goes
                // out as typed if it has exactly two characters, so that a code can be given
                // directly; a longer or shorter one is refused instead of being cut or padded.
                const QString especie = c.titulo->EspecieDoc.trimmed();
                bool achou = false;
                const QString codigo = c.banco.Declaracao().tabela->Especie(c400, especie.toUpper(), &achou);
                if (achou) return codigo;
                if (especie.size() != 2) throw RecusaTitulo(c, QStringLiteral("a espécie \"%1\" não tem as 2 posições do campo").arg(especie));
                return especie; }),
            Fixo(150, 1, QStringLiteral("N")),
            Fixo(157, 4, QStringLiteral("0000")),
            semCampoDaycoval(161, 13, QStringLiteral("juros"), [](const RIDOzTitulo &t) { return t.ValorMoraJuros > Currency(); }),
            Texto(174, 6, QStringLiteral("data do desconto"), [](C c) { return ddmmaaDaycoval(c.titulo->DataDesconto); }),
            semCampoDaycoval(193, 13, QStringLiteral("IOF"), [](const RIDOzTitulo &t) { return t.ValorIOF > Currency(); }),
            semCampoDaycoval(206, 13, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento > Currency(); }),
            Texto(219, 2, QStringLiteral("inscrição do pagador"), [](C c) {
                // A payer without an inscription type stops the title, while a type that is
                // neither person nor company goes out as 03.
                switch (c.titulo->Sacado().Pessoa) {
                case pFisica: return QStringLiteral("01");
                case pJuridica: return QStringLiteral("02");
                case pNenhum: throw RecusaTitulo(c, QStringLiteral("o tipo de inscrição do pagador não foi informado"));
                default: return QStringLiteral("03");
                } }),
            CampoRegistro{327, 8, FormatoCampo::ZerosDireita, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, {}, true},
            Texto(352, 30, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
            Brancos(382, 10),
            Numerico(392, 2, QStringLiteral("dias de protesto"), [](C c) {
                // A protest date that is unset, or not later than the due date, means no protest
                // and leaves the field empty. Due on the 10th with protest on the 15th gives 5;
                // beyond 99 days the title is refused, because a cut number would state a shorter
                // term.
                const RIDOzTitulo &t = *c.titulo;
                if (!(t.DataProtesto() > t.Vencimento())) return QString();
                const int dias = DiasEntre(t.Vencimento(), t.DataProtesto());
                if (dias > 99) throw RecusaTitulo(c, QStringLiteral("o prazo de protesto de %1 dias não cabe nas 2 posições do campo").arg(dias));
                return QString::number(dias); }, true),
        });
        // The three record kinds of a title are listed in the order detail, messages, invoices,
        // with the file's header and trailer passed apart from them.
        d->layouts.append(LayoutEscrito(c400, {
            detalhe,
            RIDOzBancoPine::Mensagem400(QStringLiteral("Daycoval 400: mensagens tipo 2"), 4, [](const RIDOzTitulo &t) { return t.Mensagem; }),
            nfeDaycoval(),
        }, {RIDOzBancoPine::Cabecalho400(QStringLiteral("Daycoval 400: header"), QStringLiteral("707"), QStringLiteral("BANCO DAYCOVAL"))},
           {RIDOzBancoPine::Trailer400(QStringLiteral("Daycoval 400: trailer"))}));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoDaycoval::RIDOzBancoDaycoval(RIDOzBanco *owner) : RIDOzBancoPine(owner, declaracaoDaycoval()) {}

// Decides which text documentoModulo puts under the check digit, so adding or removing an entry
// changes the digit on the slip and in the barcode for that carteira.
bool RIDOzBancoDaycoval::CarteiraSemAgencia(const QString &carteira)
{
    static const QStringList lista = {"116", "117", "119", "134", "135", "136", "104", "147", "105",
                                      "212", "166", "113", "126", "131", "145", "150", "168"};
    return lista.contains(carteira.trimmed());
}

// Returns a configured name as it stands, even if that file exists. Otherwise it tries prefix,
// day, month and a counter until a name is free: on 5 March 2HQ05031.txt, then 2HQ05032.txt.
// Nothing is created here, so two calls before the file is written give the same name, and a
// deleted file's number is used again.
QString RIDOzBancoDaycoval::CalcularNomeArquivoRemessa() const
{
    const RIDOzBoleto &b = Boleto();
    const QString dir = QDir::cleanPath(b.DirArqRemessa.isEmpty() ? QStringLiteral(".") : b.DirArqRemessa);
    if (!b.NomeArqRemessa.isEmpty()) return dir + u'/' + b.NomeArqRemessa;
    const QString base = dir + u'/' + (b.PrefixArqRemessa.isEmpty() ? QStringLiteral("2HQ") : b.PrefixArqRemessa) + b.Agora().toString(QStringLiteral("ddMM"));
    // The name has no year, so files left from the same day of an earlier year take up numbers
    // too.
    for (int n = 1; n <= 9999; ++n) {
        const QString nome = base + QString::number(n) + QStringLiteral(".txt");
        if (!QFileInfo::exists(nome)) return nome;
    }
    throw Exception(QStringLiteral("Já existem 9999 arquivos de remessa de hoje (%1<n>.txt): mova ou apague os antigos, ou informe o nome do arquivo.").arg(base));
}

// Checks the document when the file states one, then the company code. Both codes are widened to
// 20 digits with zeros first, so 123 in the settings matches 00000000000000000123 in the header.
// The code is not compared when the beneficiary is to be read from the file.
void RIDOzBancoDaycoval::ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &) const
{
    const RIDOzBoleto &b = Boleto();
    if (!ca.CNPJCPF.isEmpty()) ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);
    if (!b.LeCedenteRetorno &&
        FormatarCampo(ca.CodigoCedente, 20, FormatoCampo::Zeros) != FormatarCampo(b.Cedente().CodigoCedente, 20, FormatoCampo::Zeros))
        throw Exception(QStringLiteral("Código da Empresa do arquivo inválido."));
}

// Each entry gives a position counted from 1, a width, how to read it and where to store it. The
// nosso número is absent because LerNossoNumero picks its place by a setting. The setters capture
// nothing, since the list is built once and serves later reads too.
const QList<CampoRetorno> &RIDOzBancoDaycoval::CamposRetorno() const
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {83, 3, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {95, 13, L::Texto, false, [](T &t, const V &v, R &) { t.NossoNumeroCorrespondente = v.texto; }},
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {153, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {166, 3, L::Vista, false, [](T &t, const V &v, R &) { t.Liquidacao.Banco = LeituraRetorno::Inteiro(v.bruto, -1); }},
        {169, 4, L::Texto, false, [](T &t, const V &v, R &) {
             // The line gives an agency but no origin or payment form, so those two are emptied
             // rather than left with earlier values.
             t.Liquidacao.Agencia = v.texto;
             t.Liquidacao.Origem.clear();
             t.Liquidacao.FormaPagto.clear(); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {215, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
    };
    return campos;
}

// Eight digits from 63; the whole ten from 86 when the component reads the number complete.
void RIDOzBancoDaycoval::LerNossoNumero(const QString &linha, RIDOzTitulo &t, LeituraRetorno &) const
{
    // Offsets in mid count from 0, so 85 is position 86 and 62 is position 63. Both readings pass
    // the profile's width of ten, not the width that was read.
    if (Boleto().LerNossoNumeroCompleto)
        t.setNossoNumeroComLargura(linha.mid(85, 10), Perfil().TamanhoMaximoNossoNum);
    else
        t.setNossoNumeroComLargura(linha.mid(62, 8), Perfil().TamanhoMaximoNossoNum);
}

// An unknown character leaves the title's characteristic as it was, and the result is true in that
// case too.
bool RIDOzBancoDaycoval::LerCaracteristica(QChar c, RIDOzTitulo &t) const
{
    switch (c.unicode()) {
    case u'1': t.CaracTitulo = tcSimples; break;
    case u'2': t.CaracTitulo = tcVinculada; break;
    case u'3': t.CaracTitulo = tcCaucionada; break;
    case u'4': t.CaracTitulo = tcDescontada; break;
    case u'5': t.CaracTitulo = tcDiretaEspecial; break;
    default: break;
    }
    return true;
}

// Reads four two-character codes from positions 378 to 385, passing over blanks and 00: the text
// 0800, two blanks and 12 yields 08 and 12. This class's description method returns an empty text,
// yet one is appended for each code, so both lists grow together. The occurrence must already be
// set on the title.
void RIDOzBancoDaycoval::LerMotivos(const QString &linha, int, RIDOzTitulo &t) const
{
    for (int p = 377; p < 385; p += 2) {
        const QString codigo = linha.mid(p, 2).trimmed();
        if (codigo.isEmpty() || codigo == QLatin1String("00")) continue;
        t.MotivoRejeicaoComando.append(codigo);
        t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, codigo));
    }
}

void RegistrarBancoDaycoval()
{
    RegistrarBanco(cobDaycoval, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoDaycoval>(b); });
}
