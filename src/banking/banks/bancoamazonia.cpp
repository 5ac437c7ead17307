/*
 * Writes Banco da Amazônia's CNAB 240 remittance and reads its CNAB 240 and CNAB 400 returns. The
 * record functions build lists of fields by position, and one shared declaration, made on first
 * use, joins them with the profile, the code table and the printed fields. When a file is written,
 * each field's function draws its text from the context of the current title, beneficiary and run.
 * The width of the nosso número, set by carteira and convênio in CalcularTamMaximoNossoNumero,
 * governs its formatting, its digit, segment P and the free field. A beneficiary without convênio
 * therefore fails in all of these.
 */
#include "banking/banks/bancoamazonia.h"

#include "banking/banks/bancobrasil.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

#include <QDir>
#include <QFileInfo>

using VIRaUtil::OnlyNumber;
using VIRaUtil::TiraAcentos;

namespace {

using C = const ContextoRegistro &;

// Given by RecusaLayoutRemessa for remittances only; CNAB 400 returns are still read, by
// LerRetorno400.
const QString kSem400Amazonia = QStringLiteral("CNAB 400 não implementado.");

// A date that was never set compares as not later than TDateTime() and is written as eight zeros,
// which keeps the field's width.
QString data8Amazonia(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }
const RIDOzBancoAmazonia &bancoAmazonia(C c) { return static_cast<const RIDOzBancoAmazonia &>(c.banco); }
bool carteira001(const RIDOzTitulo &t) { return t.Carteira() == QLatin1String("001"); }
// One position exactly: a blank digit becomes "0", and of a longer one only the first character
// stays.
QString ouZero(const QString &s) { return s.trimmed().isEmpty() ? QStringLiteral("0") : s.trimmed().left(1); }
QString inscricaoAmazonia(RIDOzPessoa p) { return p == pFisica ? QStringLiteral("1") : p == pJuridica ? QStringLiteral("2") : QStringLiteral("9"); }

// Inscription, CNPJ/CPF, convênio, agency, account and name of the two headers (from `inicio`).
QList<CampoRegistro> beneficiarioAmazonia(int inicio, int larguraCnpj)
{
    // `a` is where the agency starts. The file header (18, CNPJ of 14) gives 53 and the batch
    // header (18, CNPJ of 15) gives 54; the block runs to a + 49, so the callers go on at 103 and
    // 104.
    const int a = inicio + 1 + larguraCnpj + 20;
    return {
        Texto(inicio, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricaoAmazonia(c.cedente.TipoInscricao()); }),
        Numerico(inicio + 1, larguraCnpj, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(inicio + 1 + larguraCnpj, 20, QStringLiteral("convênio"), [](C c) { return OnlyNumber(c.cedente.Convenio); }),
        Numerico(a, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(a + 5, 1, QStringLiteral("dígito da agência"), [](C c) { return ouZero(c.cedente.AgenciaDigito); }),
        Numerico(a + 6, 12, QStringLiteral("conta"), [](C c) { return c.cedente.Conta(); }, true),
        Texto(a + 18, 1, QStringLiteral("dígito da conta"), [](C c) { return ouZero(c.cedente.ContaDigito); }),
        Brancos(a + 19, 1),
        Texto(a + 20, 30, QStringLiteral("nome do beneficiário"), [](C c) { return TiraAcentos(c.cedente.Nome); }),
    };
}

QList<RegistroCnab> cabecalhoAmazonia()
{
    RegistroCnab a{QStringLiteral("Amazônia 240: header de arquivo"), 240, false, {Fixo(1, 8, QStringLiteral("00300000")), Brancos(9, 9)}, {}};
    a.campos += beneficiarioAmazonia(18, 14);
    // Goes on from 103, right after the beneficiary's block, and must end at 240 without gap or
    // overlap: the last field is 29 blanks from 212.
    a.campos += QList<CampoRegistro>{
        Texto(103, 30, QStringLiteral("banco"), [](C) { return QStringLiteral("BANCO DA AMAZONIA"); }), Brancos(133, 10),
        Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Texto(152, 6, QStringLiteral("hora"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("hhmmss")); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Fixo(164, 8, QStringLiteral("09000000")), Brancos(172, 20),
        Texto(192, 20, QStringLiteral("ambiente"), [](C c) { return c.boleto.Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"); }),
        Brancos(212, 29),
    };
    // The fixed text fills 1-17 exactly, its inner and final blanks included; dropping one would
    // no longer match the 17 positions before the beneficiary at 18.
    RegistroCnab l{QStringLiteral("Amazônia 240: header de lote"), 240, false, {Fixo(1, 17, QStringLiteral("00300011R01  047 "))}, {}};
    l.campos += beneficiarioAmazonia(18, 15);
    l.campos += Brancos(104, 80);
    // Fills 184-199, between the blanks that end at 183 and the zeros that start at 200.
    l.campos += NumeroDataRemessa240();
    l.campos += QList<CampoRegistro>{Zeros(200, 8), Brancos(208, 33)};
    return {a, l};
}

QList<CampoRegistro> inicioSegmentoAmazonia(const QString &letra, int k)
{
    // Covers 1-17, since the segments put their own fields from 18 on. `k` is the segment's place
    // within the title: P 1, Q 2, R 3. The movement code comes from the title's original
    // occurrence, so the three segments of a title carry the same one.
    return InicioSegmentoDoTitulo240(QStringLiteral("00300013"), letra, k, [](C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); });
}

// The nosso-número field of segment P.
QString nossoNumero240Amazonia(C c)
{
    const RIDOzTitulo &t = *c.titulo;
    bool ok = false;
    const int k = t.Carteira().toInt(&ok);
    // A carteira that is not a number reads as 0 and so never counts as issued by the bank.
    const bool bancoEmite = QList<int>{11, 12, 15, 17, 31, 51}.contains(k) && c.cedente.ResponEmissao != tbCliEmite;
    // With the bank issuing and no number in the title yet, a single "0" is sent, with no check
    // digit after it. A title that already has a number goes on below.
    if (bancoEmite && t.NossoNumero().toLongLong() == 0) return QStringLiteral("0");
    // Trimming takes off the blanks that carteira 001 has after its number, and the loop the zeros
    // that other carteiras have before it; a last zero is kept, so the field is not left empty.
    QString nn = bancoAmazonia(c).FormataNossoNumero(t).trimmed();
    while (nn.size() > 1 && nn.startsWith(u'0')) nn.remove(0, 1);
    const int w = c.banco.CalcularTamMaximoNossoNumero(t.Carteira(), t.NossoNumero(), c.cedente.Convenio);
    // The digit is worked out from the title and not from the stripped `nn`, because its weights
    // count from the left of the padded number. Under a convênio of six, number 124 is weighed as
    // "0000000124", gets digit 3 and is sent as "1243". Carteira 001 (width 20) and a convênio of
    // seven go without digit.
    if (w != 20 && c.cedente.Convenio.size() != 7) nn += c.banco.CalcularDigitoVerificador(t);
    return nn;
}

QString especieAmazonia(const RIDOzTitulo &t)
{
    static const QHash<QString, QString> m = {{"DM", "02"}, {"RC", "17"}, {"NP", "12"}, {"NS", "16"}, {"ND", "19"}, {"DS", "04"}};
    // A species that is not listed passes unchanged, so a title that already holds a code such as
    // "02" keeps it.
    return m.value(t.EspecieDoc, t.EspecieDoc);
}

QString emissaoAmazonia(C c)
{
    // One text for both positions 61 and 62. A member without a code stops the title with a
    // message rather than sending an arbitrary pair.
    switch (c.cedente.ResponEmissao) {
    case tbCliEmite: return QStringLiteral("22");
    case tbBancoEmite: return QStringLiteral("11");
    case tbBancoReemite: return QStringLiteral("41");
    case tbBancoNaoReemite: return QStringLiteral("52");
    default:
        throw RecusaTitulo(c, QStringLiteral("a emissão %1 não tem código no CNAB 240 do %2").arg(NomeMembro(c.cedente.ResponEmissao), c.banco.NomeNasMensagens()));
    }
}

// The protest date must be set and fall after the due date; one on the due date itself counts as
// no protest. The code and the days of segment P both rely on this test, so they agree.
bool protestoAmazonia(const RIDOzTitulo &t) { return t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento(); }
// The same test for the write-off date, shared by its code and its days.
bool baixaDepoisAmazonia(const RIDOzTitulo &t) { return t.DataBaixa > TDateTime() && t.DataBaixa > t.Vencimento(); }

QString agencia5Amazonia(C c) { return c.cedente.Agencia().rightJustified(5, u'0'); }

RegistroCnab segmentoPAmazonia()
{
    // The common start takes 1-17; the fields below must cover 18-240 in turn.
    RegistroCnab r{QStringLiteral("Amazônia 240: segmento P"), 240, false, inicioSegmentoAmazonia(QStringLiteral("P"), 1), {}};
    // Code and date of the interest both hang on this test, so a title without interest gets code
    // "3" and a date of zeros even if DataMoraJuros is set. The discount's test works alike, with
    // code "0".
    const auto juros = [](const RIDOzTitulo &t) { return t.ValorMoraJuros > Currency(); };
    const auto desconto = [](const RIDOzTitulo &t) { return t.ValorDesconto > Currency(); };
    r.campos += QList<CampoRegistro>{
        Numerico(18, 5, QStringLiteral("agência"), agencia5Amazonia, true),
        Texto(23, 1, QStringLiteral("dígito da agência"), [](C c) { return ouZero(c.cedente.AgenciaDigito); }),
        Numerico(24, 12, QStringLiteral("conta"), [](C c) { return c.cedente.Conta(); }, true),
        Texto(36, 1, QStringLiteral("dígito da conta"), [](C c) { return ouZero(c.cedente.ContaDigito); }),
        Brancos(37, 1),
        CampoRegistro{38, 20, FormatoCampo::Brancos, QStringLiteral("nosso número"), nossoNumero240Amazonia, {}, true},
        Texto(58, 1, QStringLiteral("carteira"), [](C c) { return QString::number(c.titulo->Carteira().toInt()).left(1); }),
        Fixo(59, 1, QStringLiteral("1")),
        Texto(60, 1, QStringLiteral("tipo de documento"), [](C c) {
            // Zero is written as "1"; another value gives its last digit, so that it fits the
            // single position.
            return c.cedente.TipoDocumento == 0 ? QStringLiteral("1") : QString::number(c.cedente.TipoDocumento % 10); }),
        Texto(61, 2, QStringLiteral("emissão"), emissaoAmazonia),
        Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return data8Amazonia(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Numerico(101, 5, QStringLiteral("agência"), agencia5Amazonia, true),
        Texto(106, 1, QStringLiteral("dígito da agência"), [](C c) { return ouZero(c.cedente.AgenciaDigito); }),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) { return especieAmazonia(*c.titulo); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return data8Amazonia(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [juros](C c) { return juros(*c.titulo) ? QStringLiteral("1") : QStringLiteral("3"); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [juros](C c) { return juros(*c.titulo) ? data8Amazonia(c.titulo->DataMoraJuros) : QStringLiteral("00000000"); }),
        Numerico(127, 15, QStringLiteral("juros"), [](C c) { return TextoCentavos(c.titulo->ValorMoraJuros); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [desconto](C c) {
            if (!desconto(*c.titulo)) return QStringLiteral("0");
            // A discount with a date has code "1"; without one it has code "3", and the next field
            // then writes zeros for the date.
            return c.titulo->DataDesconto > TDateTime() ? QStringLiteral("1") : QStringLiteral("3"); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [desconto](C c) { return desconto(*c.titulo) ? data8Amazonia(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            if (!protestoAmazonia(t)) return QStringLiteral("3");
            // Counted from the due date: five days give "2", six give "1".
            return DiasEntre(t.Vencimento(), t.DataProtesto()) > 5 ? QStringLiteral("1") : QStringLiteral("2"); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // Without a valid protest the text is empty and the filling is left to the numeric
            // field.
            return protestoAmazonia(t) ? QString::number(DiasEntre(t.Vencimento(), t.DataProtesto())) : QString(); }, true),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // Tested first, because a title with movement "31" and a write-off after the due date
            // would otherwise get "1" from the line below.
            if (c.banco.TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) == QLatin1String("31") && t.DataBaixa > t.Vencimento()) return QStringLiteral("3");
            // "2" is left for a title with a protest and no write-off after the due date; a title
            // with neither gets "1".
            return !protestoAmazonia(t) || baixaDepoisAmazonia(t) ? QStringLiteral("1") : QStringLiteral("2"); }),
        Numerico(225, 3, QStringLiteral("dias para a baixa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // A write-off ten days after the due date gives 10; one on or before it gives no days,
            // whatever code the field before it holds.
            return baixaDepoisAmazonia(t) ? QString::number(DiasEntre(t.Vencimento(), t.DataBaixa)) : QString(); }, true),
        Fixo(228, 2, QStringLiteral("09")), Zeros(230, 10), Brancos(240, 1),
    };
    return r;
}

RegistroCnab segmentoQAmazonia()
{
    // Whatever is not pJuridica counts as a person here ("1"), unlike the headers, where
    // inscricaoAmazonia has "9" for the rest. From 154 on the record is fixed zeros and blanks, so
    // nothing more of the title reaches it.
    RegistroCnab r{QStringLiteral("Amazônia 240: segmento Q"), 240, false, inicioSegmentoAmazonia(QStringLiteral("Q"), 2), {}};
    r.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("tipo do pagador"), [](C c) { return c.titulo->Sacado().Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(34, 40, QStringLiteral("pagador"), [](C c) { return TiraAcentos(c.titulo->Sacado().NomeSacado); }),
        Texto(74, 40, QStringLiteral("endereço"), [](C c) {
            // Street, number and complement share 40 positions, so a long street leaves less room
            // for the other two.
            const RIDOzSacado &s = c.titulo->Sacado();
            return TiraAcentos(s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento); }),
        Texto(114, 15, QStringLiteral("bairro"), [](C c) { return TiraAcentos(c.titulo->Sacado().Bairro); }),
        // the CEP's digits (a CEP as typed, with its hyphen, would be cut)
        CampoRegistro{129, 8, FormatoCampo::Direita, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, {}, true},
        Texto(137, 15, QStringLiteral("cidade"), [](C c) { return TiraAcentos(c.titulo->Sacado().Cidade); }),
        Texto(152, 2, QStringLiteral("UF"), [](C c) { return TiraAcentos(c.titulo->Sacado().UF); }),
        Fixo(154, 1, QStringLiteral("0")), Zeros(155, 15), Brancos(170, 40), Fixo(210, 3, QStringLiteral("000")), Brancos(213, 28),
    };
    return r;
}

RegistroCnab segmentoRAmazonia()
{
    RegistroCnab r{QStringLiteral("Amazônia 240: segmento R"), 240, false, inicioSegmentoAmazonia(QStringLiteral("R"), 3), {}};
    // Zeros up to 65; the fine takes 66-89 and the blanks begin at 90, so its fields must keep
    // that width.
    r.campos += Zeros(18, 48);
    // dated by the fine's own date (zeros without one)
    r.campos += MultaSegmentoR240({}, true);
    r.campos += QList<CampoRegistro>{Brancos(90, 110), Zeros(200, 32), Brancos(232, 9)};
    return r;
}

QList<RegistroCnab> rodapeAmazonia()
{
    RegistroCnab l{QStringLiteral("Amazônia 240: trailer de lote"), 240, false, {Fixo(1, 8, QStringLiteral("00300015")), Brancos(9, 9)}, {}};
    // The two added records are the batch's own header and trailer: 15 segment records make 17.
    l.campos += QList<CampoRegistro>{
        Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
        Zeros(24, 92), Brancos(116, 125),
    };
    RegistroCnab a{QStringLiteral("Amazônia 240: trailer de arquivo"), 240, false, InicioTrailerArquivo240(QStringLiteral("00399999")), {}};
    a.campos += QList<CampoRegistro>{
        // "000003" for a run with titles of carteira 001 (the nosso número of 20)
        Texto(30, 6, QStringLiteral("indicador"), [](C c) {
            const TListadeBoletos &l = c.boleto.ListadeBoletos();
            // The whole list is searched, as this record belongs to the file and not to one title.
            // A single title of carteira 001 is enough; with none, or with an empty list, the six
            // positions stay blank.
            for (int i = 0; i < l.Count(); ++i)
                if (carteira001(*l[i])) return QStringLiteral("000003");
            return QString(); }),
        Brancos(36, 205),
    };
    return {l, a};
}

std::shared_ptr<const DeclaracaoBanco> declaracaoAmazonia()
{
    // The static is filled once and then shared as const by the bank objects, so nothing about one
    // beneficiary or title may be stored in it; the functions receive both through their
    // arguments.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoAmazonia");
        p.Numero = 3;
        p.Digito = 5;
        p.Nome = QStringLiteral("Banco da Amazônia");
        p.TamanhoMaximoNossoNum = 16;
        p.TamanhoConta = 7;
        p.TamanhoAgencia = 3;
        p.TamanhoCarteira = 3;
        p.CodigosMoraAceitos = QStringLiteral("123");
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzBancoAmazonia &>(b).CampoLivreAmazonia(*t);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const auto &a = static_cast<const RIDOzBancoAmazonia &>(b);
            QString s = a.FormataNossoNumero(*t);
            // The point and digit appear only under a convênio of exactly four characters and
            // outside carteira 001; otherwise the formatted number stands alone.
            if (b.Cedente().Convenio.size() == 4 && !carteira001(*t)) s += u'.' + a.CalcularDigitoVerificador(*t);
            return s;
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            // The account passes through a number and loses its zeros on the left ("0001234" is
            // shown as 1234), while the agency and both digits stay as registered.
            return c.Agencia() + u'-' + c.AgenciaDigito + QStringLiteral(" / ") + QString::number(c.Conta().trimmed().toLongLong()) + u'-' + c.ContaDigito;
        });
        d->provedores.insert(QStringLiteral("MontarCampoCarteira"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->Carteira(); });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("amazonia"));
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPAmazonia(), segmentoQAmazonia(), segmentoRAmazonia()}, cabecalhoAmazonia(), rodapeAmazonia());
        // LerRetorno240 takes this selector from the layout to tell the T and U lines apart, so it
        // must be set before the layout is appended, which copies it.
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoAmazonia::RIDOzBancoAmazonia(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoAmazonia()) {}

// Only the carteira argument is used; the convênio is the beneficiary's own, trimmed. Carteira 001
// gives 20, a convênio of up to four gives 16 and a longer one 10.
int RIDOzBancoAmazonia::CalcularTamMaximoNossoNumero(const QString &carteira, const QString &, const QString &) const
{
    const int largura = carteira == QLatin1String("001") ? 20 : 10;
    const QString convenio = Cedente().Convenio.trimmed();
    // Checked for carteira 001 too, although its width does not depend on the convênio.
    if (convenio.isEmpty()) throw Exception(QStringLiteral("Banco da Amazonia requer que o número do convênio seja informado."));
    return convenio.size() <= 4 && largura != 20 ? 16 : largura;
}

QString RIDOzBancoAmazonia::FormataNossoNumero(const RIDOzTitulo &t) const
{
    const int w = CalcularTamMaximoNossoNumero(t.Carteira(), t.NossoNumero(), Cedente().Convenio);
    // Padded but never cut: a number longer than the width comes back at its full length.
    if (!carteira001(t)) return t.NossoNumero().rightJustified(w, u'0');
    // carteira 001: the number as given (the title holds it zero-filled), blanks after it
    QString d = OnlyNumber(t.NossoNumero());
    while (d.size() > 1 && d.startsWith(u'0')) d.remove(0, 1);
    return d.leftJustified(w, u' ');
}

int RIDOzBancoAmazonia::Modulo11BB(const QString &valor)
{
    // The weights are tied to positions from the left, so the same number padded to another width
    // gives another sum. There are eleven of them, and the loop stops there.
    static const int pesos[] = {7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    int soma = 0;
    // A character that is not a digit, such as the blanks after a number of carteira 001, adds
    // nothing but still uses up its weight.
    for (int i = 0; i < 11 && i < valor.size(); ++i)
        if (valor[i].isDigit() && valor[i].unicode() < 128) soma += valor[i].digitValue() * pesos[i];
    return soma % 11;
}

QString RIDOzBancoAmazonia::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    const int r = Modulo11BB(FormataNossoNumero(t));
    // Remainders 0 and 1 would give 11 and 10, which do not fit one position, hence "0" and "X".
    // For "0000000124" the sum is 1×6 + 2×7 + 4×8 = 52, the remainder 8 and the digit 3.
    return r == 0 ? QStringLiteral("0") : r == 1 ? QStringLiteral("X") : QString::number(11 - r);
}

QString RIDOzBancoAmazonia::CampoLivreAmazonia(const RIDOzTitulo &t) const
{
    const RIDOzCedente &c = Cedente();
    QString livre;
    if (carteira001(t)) {
        // Agency 3, its digit 1, the last seven digits of the number, the due date in 6 and eight
        // zeros make 25. Agency and digit go in as registered, so a missing digit gives 24 and is
        // refused below.
        livre = c.Agencia() + c.AgenciaDigito + OnlyNumber(t.NossoNumero()).right(7).rightJustified(7, u'0') +
                t.Vencimento().toString(QStringLiteral("ddMMyy")) + QStringLiteral("00000000");
    } else {
        // Agency 3, digit 1, convênio 4, number 16 and the closing "8" make 25. With a convênio of
        // six the number takes 10 and the sum is 21, which is refused below.
        livre = OnlyNumber(c.Agencia()).rightJustified(3, u'0') + OnlyNumber(c.AgenciaDigito).rightJustified(1, u'0') +
                OnlyNumber(c.Convenio).rightJustified(4, u'0') +
                OnlyNumber(t.NossoNumero()).rightJustified(CalcularTamMaximoNossoNumero(t.Carteira(), t.NossoNumero(), c.Convenio), u'0') + u'8';
    }
    // The parts are padded but mostly not cut, so this check is what keeps a field of another
    // length out of the bar code.
    if (livre.size() != 25)
        throw Exception(QStringLiteral("%1: o campo livre do %2 teria %3 posições em vez de 25 (agência, convênio e nosso número da carteira %4)")
                            .arg(IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t)), NomeNasMensagens()).arg(livre.size()).arg(t.Carteira()));
    return livre;
}

QString RIDOzBancoAmazonia::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // The code is looked up without zeros on the left: motive "05" is searched as "5".
    const QString texto = Tabela().Motivo(tipo, QString::number(codigo));
    // Motive 15 has another meaning in CNAB 240. Comparing the text as well limits the change to
    // occurrences where the table gives exactly that wording.
    if (codigo == 15 && LayoutAtual() == c240 && texto == QLatin1String("15-Protestado")) return QStringLiteral("15-Título Excluído");
    return texto;
}

// An empty text means the layout is accepted.
QString RIDOzBancoAmazonia::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const { return layout == c400 ? kSem400Amazonia : QString(); }

QString RIDOzBancoAmazonia::CalcularNomeArquivoRemessa() const
{
    const RIDOzBoleto &b = Boleto();
    const QString dir = QDir::cleanPath(b.DirArqRemessa.isEmpty() ? QStringLiteral(".") : b.DirArqRemessa);
    // A name chosen by the user is returned as it is, even if such a file already exists.
    if (!b.NomeArqRemessa.isEmpty()) return dir + u'/' + b.NomeArqRemessa;
    const QString base = dir + QStringLiteral("/VAN_AMZ") + b.Agora().toString(QStringLiteral("yyyyMMdd")) + Cedente().CodigoCedente.rightJustified(10, u'0') +
                         (b.LayoutRemessa == c400 ? QStringLiteral("_CNAB400REM") : QStringLiteral("_CNAB240REM"));
    // Takes the first free suffix: with .001 and .002 in the folder it gives .003, and a deleted
    // .001 is used again. Nothing is created here, so two calls before the file is written return
    // the same name. After .999 the suffix grows to four digits.
    for (int n = 1;; ++n) {
        const QString nome = base + u'.' + QString::number(n).rightJustified(3, u'0');
        if (!QFileInfo::exists(nome)) return nome;
    }
}

void RIDOzBancoAmazonia::LerRetorno240(LeituraRetorno &leitura) const
{
    const RIDOzBoleto &b = Boleto();
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    // The offsets count from 0 and match the header cabecalhoAmazonia writes: CNPJ at 19-32,
    // convênio at 33-52, account at 59-70 and name at 73-102.
    const QString header = leitura.Linhas().value(0);
    ca.Nome = header.mid(72, 30).trimmed();
    ca.CNPJCPF = OnlyNumber(header.mid(18, 14));
    QString convenio = header.mid(32, 20).trimmed();
    while (convenio.startsWith(u'0')) convenio.remove(0, 1);
    ca.Convenio = convenio;
    // Taken from the registered beneficiary and not from the file.
    ca.CodigoCedente = Cedente().CodigoCedente;
    LerContaCabecalho240(header, ca);
    // Set after the shared reading of the account, so that the twelve positions here are what
    // remains.
    ca.Conta = header.mid(58, 12).trimmed();
    // Compared as numbers, so the zeros before a CPF in the 14 positions do not matter. It comes
    // before the segments, so a file of another beneficiary stops before its titles are read;
    // LeCedenteRetorno turns the check off.
    if (!b.LeCedenteRetorno && ca.CNPJCPF.toLongLong() != OnlyNumber(Cedente().CNPJCPF()).toLongLong())
        throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido"));

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    const bool convenio6 = Cedente().Convenio.size() == 6;
    // Static lists are built in the first call and reused, so their functions must capture
    // nothing. The nosso número depends on this call's convênio and is therefore read in the T
    // function below.
    static const QList<CampoRetorno> camposT = QList<CampoRetorno>{
        {106, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {59, 15, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {58, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
    } + CamposSegmentoT240Valores();
    static const QList<CampoRetorno> camposU = CamposSegmentoU240RecebidoPago();
    const LayoutBanco &l = *Layout(c240);
    LerSegmentos240(leitura, l.seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(camposT, linha, t, leitura);
            // 38-57, or 44-57 under a convênio of six (never into the carteira and document after it); the
            // bank's width left as it is
            t.setNossoNumeroComLargura(OnlyNumber(convenio6 ? linha.mid(43, 14) : linha.mid(37, 20)), 20);
            // The occurrence, at 16-17, must come before the motives, whose texts are looked up by
            // the title's OcorrenciaOriginal.Tipo.
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            for (int i = 0; i < 5; ++i) {
                // Five pairs from 214 to 223. A blank pair is skipped without ending the loop, so
                // one after it is still read, and code and text are added together to keep both
                // lists in step.
                const QString m = linha.mid(213 + 2 * i, 2);
                if (m.trimmed().isEmpty()) continue;
                t.MotivoRejeicaoComando.append(m);
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, LeituraRetorno::Inteiro(m)));
            }
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(camposU, linha, t, leitura); });
}

// Banco do Brasil's two convênio forms: the number of 11 (63-73) under a convênio of up to six, of
// 20 (71-80) under a longer one.
void RIDOzBancoAmazonia::LerRetorno400(LeituraRetorno &leitura) const
{
    RIDOzBancoBrasil::FormasConvenio400 f;
    f.nossoNumero = [](RIDOzTitulo &t, const QString &linha, bool sete, const QString &) {
        // `sete` arrives from the shared reader and picks both the position and the width, so the
        // two choices must change together.
        t.setNossoNumeroComLargura(VIRaUtil::OnlyNumber(sete ? QStringView(linha).mid(70, 10) : QStringView(linha).mid(62, 11)), sete ? 20 : 11);
    };
    // The bank passes itself, so Banco do Brasil's reader works for it without a common class
    // beyond the base.
    RIDOzBancoBrasil::LerRetornoConvenio400(*this, leitura, f);
}

void RegistrarBancoAmazonia()
{
    RegistrarBanco(cobBancoDaAmazonia, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoAmazonia>(b); });
}
