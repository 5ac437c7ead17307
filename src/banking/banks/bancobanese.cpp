/*
 * Declares bank 047's records as lists of positioned fields, whose lambdas take their values from
 * the title and the cedente at writing time, and reads the bank's return files back into titles.
 * The builders in the unnamed namespace feed declaracaoBanese, which assembles the declaration
 * once for all objects of the class. A nosso número that would lose significant digits throws
 * instead of going out cut. The digit from CalcularDigitoVerificador enters the slip's number, the
 * ASBACE key and the CNAB 400. In LerRetorno240 the headers come first, then segment T fills a
 * title and U or W add to it.
 */
#include "banking/banks/bancobanese.h"

#include "banking/banks/asbace.h"
#include "banking/banks/asbace400.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// An unset date compares equal to TDateTime() and becomes eight zeros, so the field keeps its
// width; 5 March 2024 gives "05032024".
QString data8Banese(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }
// Two codes only: a person type other than pJuridica, pOutras included, goes out as "1".
QString inscricaoBanese(RIDOzPessoa p) { return p == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); }
// Fills one-position fields: a blank digit becomes "0" and a longer one keeps its first character,
// so " 12" gives "1".
QString primeiroOuZero(const QString &s) { return s.trimmed().isEmpty() ? QStringLiteral("0") : s.trimmed().left(1); }
// The account as a number, 8 digits, and its digit (the free field's and the box's).
QString contaBanese(const RIDOzCedente &c)
{
    // The trip through a number drops leading zeros before padding: "000012345" and digit "6" give
    // "000123456". rightJustified does not cut, so an account of more than 8 significant digits
    // comes out longer and makes the ASBACE key's base too long.
    return QString::number(OnlyNumber(c.Conta()).toLongLong()).rightJustified(8, u'0') + c.ContaDigito.trimmed();
}

// The command of a title: CNAB 240 sends registrations alone, another occurrence has no code and is
// refused (never sent as a registration).
QString comando240Banese(C c)
{
    const RIDOzTipoOcorrencia tipo = c.titulo->OcorrenciaOriginal.Tipo;
    bool achou = false;
    // The table is keyed by the occurrence's enum value written as text. The achou flag, not an
    // empty result, decides the refusal. Segments P, Q and R take their command from this same
    // function, so they cannot disagree on it.
    const QString codigo = c.banco.Declaracao().tabela->Valor(TabelaCodigos::tRemessa, c240, QString::number(static_cast<int>(tipo)), &achou);
    if (!achou) throw RecusaTitulo(c, QStringLiteral("a ocorrência %1 não tem comando no CNAB 240 do banco %2").arg(NomeMembro(tipo), c.banco.NomeNasMensagens()));
    return codigo;
}

// Three fields in a row whose end depends on the document's width: 1 + 14 + 20 from position 18
// reaches 52 in the file header, and 1 + 15 + 20 reaches 53 in the batch header. The account block
// that follows starts at 53 and 54 for that reason.
QList<CampoRegistro> beneficiarioBanese(int inicio, int larguraCnpj)
{
    return {
        Texto(inicio, 1, QStringLiteral("tipo de inscrição"), [](C c) { return inscricaoBanese(c.cedente.TipoInscricao()); }),
        Numerico(inicio + 1, larguraCnpj, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(inicio + 1 + larguraCnpj, 20, QStringLiteral("convênio"), [](C c) { return c.cedente.Convenio.trimmed(); }, true),
    };
}

// Twenty positions: agency 5, its digit, account 12, its digit and a blank. Used at 53, 54 and 18,
// so the next fields of the callers start at 73, 74 and 38; a change of width here moves all three
// records.
QList<CampoRegistro> contaBanese240(int inicio)
{
    return {
        Numerico(inicio, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(inicio + 5, 1, QStringLiteral("dígito da agência"), [](C c) { return primeiroOuZero(c.cedente.AgenciaDigito); }),
        Numerico(inicio + 6, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(inicio + 18, 1, QStringLiteral("dígito da conta"), [](C c) { return primeiroOuZero(c.cedente.ContaDigito); }),
        Brancos(inicio + 19, 1),
    };
}

QList<RegistroCnab> cabecalho240Banese()
{
    // The file header is built first and the batch header second, and the returned list keeps that
    // order. The positions must join without a gap: the shared date and sequence fields stand
    // between the blanks that end at 142 and the fixed value at 167.
    RegistroCnab a{QStringLiteral("Banese 240: header de arquivo"), 240, false, {Fixo(1, 8, QStringLiteral("04700000")), Brancos(9, 9)}, {}};
    a.campos += beneficiarioBanese(18, 14);
    a.campos += contaBanese240(53);
    a.campos += QList<CampoRegistro>{
        Texto(73, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(103, 30, QStringLiteral("BANESE")), Brancos(133, 10),
    };
    a.campos += GeracaoArquivo240();
    a.campos += QList<CampoRegistro>{
        Fixo(167, 5, QStringLiteral("00000")), Brancos(172, 20),
        CampoRegistro{192, 20, FormatoCampo::Direita, QStringLiteral("ambiente"), [](C c) {
            return c.boleto.Homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO"); }, {}, false},
        Brancos(212, 29),
    };
    // The spaces are part of the value: "04700011", "R01", two blanks, "060" and one blank make up
    // the 17 positions.
    RegistroCnab l{QStringLiteral("Banese 240: header de lote"), 240, false, {Fixo(1, 17, QStringLiteral("04700011R01  060 "))}, {}};
    l.campos += beneficiarioBanese(18, 15);
    l.campos += contaBanese240(54);
    l.campos += QList<CampoRegistro>{
        CampoRegistro{74, 30, FormatoCampo::Direita, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome.trimmed(); }, {}, false},
        Brancos(104, 80),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Zeros(200, 8), Brancos(208, 33),
    };
    return {a, l};
}

// The nosso número from its third digit (its last seven of nine); first two digits other than zeros
// would be lost and refuse the title.
QString nossoNumero240Banese(C c)
{
    // Works on a nine-digit number: "001234567" has "00" in front and goes out as "1234567", while
    // "011234567" is refused because its 1 would vanish. The verifying digit is not part of this
    // field.
    const QString nn = OnlyNumber(c.titulo->NossoNumero());
    if (nn.left(2).toLongLong() != 0)
        throw RecusaTitulo(c, QStringLiteral("o nosso número %1 não cabe no CNAB 240 do banco %2, que leva seus 7 últimos dígitos").arg(nn, c.banco.NomeNasMensagens()));
    return nn.mid(2, 17);
}

QString especieBanese(const QString &e)
{
    // The place in the list is the code: "DM" is at index 1 and gives "02", "CPR" at index 24
    // gives "25". An entry inserted in the middle would renumber those after it, and the loop's 25
    // must follow the length of the list. An unlisted or empty species gives "99".
    static const char *const lista[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR", "NP", "NPR",
                                        "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC", "NF", "DD", "CPR"};
    for (int i = 0; i < 25; ++i)
        if (e.compare(QLatin1String(lista[i]), Qt::CaseInsensitive) == 0) return QString::number(i + 1).rightJustified(2, u'0');
    return QStringLiteral("99");
}

// A protest counts when there is both a date and a positive number of days; the code at 221 and
// the days at 222 both ask here, so "3" goes with zero days.
bool protestaBanese(const RIDOzTitulo &t) { return t.DataProtesto() > TDateTime() && t.DiasDeProtesto() > 0; }
// Strictly later than the due date: a write-off dated on the due day itself counts as none and
// takes the defaults below.
bool baixaDepoisBanese(const RIDOzTitulo &t) { return t.DataBaixa > TDateTime() && t.DataBaixa > t.Vencimento(); }

// The title's main record. Fields that depend on one another, such as code, date and value of the
// discount, test the same condition separately, so a change to one test has to be made in its
// companions too.
RegistroCnab segmentoPBanese()
{
    RegistroCnab r{QStringLiteral("Banese 240: segmento P"), 240, false, InicioSegmentoDoTitulo240(QStringLiteral("04700013"), QStringLiteral("P"), 1, comando240Banese), {}};
    r.campos += contaBanese240(18);
    r.campos += QList<CampoRegistro>{
        Numerico(38, 20, QStringLiteral("nosso número"), nossoNumero240Banese, true),
        Fixo(58, 5, QStringLiteral("11122")),
        Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return data8Banese(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(101, 5, QStringLiteral("00000")), Brancos(106, 1),
        CampoRegistro{107, 2, FormatoCampo::Direita, QStringLiteral("espécie"), [](C c) { return especieBanese(c.titulo->EspecieDoc.trimmed()); }, {}, true},
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return data8Banese(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // The title's own code wins, cut to the single position; without one, the code follows
            // from the interest: "1" when there is an amount, "3" when there is none.
            const QString k = t.CodigoMora().trimmed();
            if (!k.isEmpty()) return k.left(1);
            return t.ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3"); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) {
            return c.titulo->ValorMoraJuros > Currency() ? data8Banese(c.titulo->DataMoraJuros) : QStringLiteral("00000000"); }),
        // code "1": the amount of a day of delay
        Numerico(127, 15, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) { return c.titulo->ValorDesconto > Currency() ? QStringLiteral("1") : QStringLiteral("0"); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            return c.titulo->ValorDesconto > Currency() ? data8Banese(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        CampoRegistro{196, 25, FormatoCampo::Zeros, QStringLiteral("seu número"), [](C c) {
            // A blank own number is replaced by the document's, so the 25 positions identify the
            // title whenever either is filled. The return reader has a matching fallback for a
            // field that comes back as zeros.
            const QString s = c.titulo->SeuNumero.trimmed();
            return s.isEmpty() ? c.titulo->NumeroDocumento.trimmed() : s; }, {}, true},
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) { return protestaBanese(*c.titulo) ? QStringLiteral("1") : QStringLiteral("3"); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) {
            return QString::number(protestaBanese(*c.titulo) ? c.titulo->DiasDeProtesto() : 0); }, true),
        Texto(224, 1, QStringLiteral("código da baixa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // Code "2" needs a protest date after the due date and no later write-off; a write-off
            // after the due date takes precedence and gives "1", as does a title with neither.
            const bool protesto = t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento();
            return protesto && !baixaDepoisBanese(t) ? QStringLiteral("2") : QStringLiteral("1"); }),
        Numerico(225, 3, QStringLiteral("dias para a baixa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // Counts from the due date: due on 10 May with a write-off on 30 May gives 20, written
            // "020". Without a later write-off the fixed 60 days stand.
            return baixaDepoisBanese(t) ? QString::number(DiasEntre(t.Vencimento(), t.DataBaixa)) : QStringLiteral("060"); }, true),
        Fixo(228, 2, QStringLiteral("09")), Zeros(230, 10), Fixo(240, 1, QStringLiteral("1")),
    };
    return r;
}

// Shared form of Q's text fields. The callers trim and cut their text to the field's own width,
// left(40) for 40 positions, so both numbers have to change together.
CampoRegistro direitaBanese(int inicio, int tamanho, const char *nome, FonteCampo fonte)
{
    return CampoRegistro{inicio, tamanho, FormatoCampo::Direita, QLatin1String(nome), std::move(fonte), {}, false};
}

// The payer and the guarantor of the title already written in P; the command comes from the same
// function as there.
RegistroCnab segmentoQBanese()
{
    RegistroCnab r{QStringLiteral("Banese 240: segmento Q"), 240, false, InicioSegmentoDoTitulo240(QStringLiteral("04700013"), QStringLiteral("Q"), 2, comando240Banese), {}};
    r.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("tipo do pagador"), [](C c) { return inscricaoBanese(c.titulo->Sacado().Pessoa); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        direitaBanese(34, 40, "pagador", [](C c) { return c.titulo->Sacado().NomeSacado.trimmed().left(40); }),
        direitaBanese(74, 40, "endereço", [](C c) {
            // Street, number and complement share 40 positions. The cut is made on the joined
            // text, so with a long street it is the complement, then the number, that is lost.
            const RIDOzSacado &s = c.titulo->Sacado();
            return (s.Logradouro + u' ' + s.Numero + u' ' + s.Complemento).trimmed().left(40); }),
        direitaBanese(114, 15, "bairro", [](C c) { return c.titulo->Sacado().Bairro.trimmed().left(15); }),
        Numerico(129, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
        direitaBanese(137, 15, "cidade", [](C c) { return c.titulo->Sacado().Cidade.trimmed().left(15); }),
        direitaBanese(152, 2, "UF", [](C c) { return c.titulo->Sacado().UF.trimmed().left(2); }),
        Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) {
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            // The guarantor's name decides: without one the type is "0", whatever the person type
            // holds.
            if (a.NomeAvalista.trimmed().isEmpty()) return QStringLiteral("0");
            return a.Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); }),
        Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        direitaBanese(170, 40, "avalista", [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista.trimmed().left(40); }),
        Fixo(210, 3, QStringLiteral("000")), Zeros(213, 20), Brancos(233, 8),
    };
    return r;
}

RegistroCnab segmentoRBanese()
{
    RegistroCnab r{QStringLiteral("Banese 240: segmento R"), 240, false, InicioSegmentoDoTitulo240(QStringLiteral("04700013"), QStringLiteral("R"), 3, comando240Banese), {}};
    // The discounts that P does not carry go as zeros: 18 + 48 = 66, where the shared fine fields
    // begin; they have to end at 89, since the blanks start at 90.
    r.campos += Zeros(18, 48);
    r.campos += MultaSegmentoR240();
    r.campos += QList<CampoRegistro>{
        Brancos(90, 110), Zeros(200, 17), Zeros(217, 12), Brancos(229, 2), Fixo(231, 1, QStringLiteral("0")), Brancos(232, 9),
    };
    return r;
}

// The batch trailer precedes the file trailer, the reverse of the headers, because the batch
// closes first. The fillers run to the end of the record: 116 + 125 - 1 = 240 and 36 + 205 - 1 =
// 240.
QList<RegistroCnab> rodape240Banese()
{
    RegistroCnab l{QStringLiteral("Banese 240: trailer de lote"), 240, false, InicioTrailerLote240(QStringLiteral("04700015")), {}};
    l.campos += QList<CampoRegistro>{Zeros(47, 69), Brancos(116, 125)};
    RegistroCnab a{QStringLiteral("Banese 240: trailer de arquivo"), 240, false, InicioTrailerArquivo240(QStringLiteral("04799999")), {}};
    a.campos += QList<CampoRegistro>{Zeros(30, 6), Brancos(36, 205)};
    return {l, a};
}

QString carteira400Banese(C c)
{
    bool ok = false;
    // The layout has one position for it, so the carteira must be a number from 0 to 9: "03" gives
    // "3", while "17", "A" and an empty carteira are refused.
    const int n = c.titulo->Carteira().trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 9)
        throw RecusaTitulo(c, QStringLiteral("a carteira \"%1\" não cabe na posição da carteira do CNAB 400 do banco %2").arg(c.titulo->Carteira(), c.banco.NomeNasMensagens()));
    return QString::number(n);
}

// The CNAB 400 of the ASBACE banks with Banese's own: the first eleven digits of its account, a CPF
// followed by zeros, the last eight digits of the number and its digit followed by a zero, "0" and an
// amount a day with interest ("9" without), four motives at 378.
const LayoutAsbace400 &layout400Banese()
{
    // Built on the first call and returned by reference, so the header, the detail and the return
    // reader work from one description of the layout; a change here reaches writing and reading
    // alike.
    static const LayoutAsbace400 l = [] {
        LayoutAsbace400 l;
        l.banco = QStringLiteral("Banese 400");
        l.numero = QStringLiteral("047");
        l.nome = QStringLiteral("BANESE");
        l.codigoConta = [](const RIDOzBancoClass &b) { return OnlyNumber(b.Cedente().Conta().trimmed().left(11)); };
        l.cpfZerosAtras = true;
        l.nossoNumero = [](C c) {
            const QString nn = c.titulo->NossoNumero();
            // The part before the last eight digits must be zero: "012345678" goes out as
            // "12345678" and its digit, "112345678" is refused. The digit is calculated over the
            // same last eight, so it stays right for the shortened number.
            if (nn.size() > 8 && nn.left(nn.size() - 8).toLongLong() != 0)
                throw RecusaTitulo(c, QStringLiteral("o nosso número %1 não cabe no CNAB 400 do banco %2, que leva seus 8 últimos dígitos").arg(nn, c.banco.NomeNasMensagens()));
            return nn.right(8) + c.banco.CalcularDigitoVerificador(*c.titulo);
        };
        l.formatoNossoNumero = FormatoCampo::ZerosDireita;
        l.tipoJuros = [](C c) { return c.titulo->ValorMoraJuros > Currency() ? QStringLiteral("0") : QStringLiteral("9"); };
        l.juros = [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); };
        l.carteira = carteira400Banese;
        l.inicioMotivos = 378;
        l.motivos = 4;
        return l;
    }();
    return l;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoBanese()
{
    // A static local: assembled once, at the first bank object, and constant from then on. The
    // lambdas receive bank and title as arguments and capture nothing, so one declaration can
    // serve many objects.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoBanese");
        p.Numero = 47;
        p.Digito = 7;
        p.Nome = QStringLiteral("Banese");
        p.TamanhoMaximoNossoNum = 9;
        p.TamanhoAgencia = 2;
        p.TamanhoConta = 9;
        p.TamanhoCarteira = 2;
        p.LayoutVersaoArquivo = 101;
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // The cast holds because this declaration is private to the file and only the
            // RIDOzBancoBanese constructor passes it on. The title is dereferenced, so it must not
            // be null; the same goes for the number's provider below.
            return static_cast<const RIDOzBancoBanese &>(b).CalcularCampoASBACE(*t);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzBancoBanese &>(b).NossoNumeroComDigito(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            // Agency "12" and account 345 with digit 6 print as "12/000003456".
            return b.Cedente().Agencia() + u'/' + contaBanese(b.Cedente());
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("banese"));
        d->layouts.append(LayoutEscrito(c400, {DetalheAsbace400(layout400Banese())}, {CabecalhoAsbace400(layout400Banese())}));
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPBanese(), segmentoQBanese(), segmentoRBanese()}, cabecalho240Banese(), rodape240Banese());
        // T opens a title, U and W belong to the one opened. The second callback of LerRetorno240
        // treats whatever is not U as W, so another letter added here needs a branch there.
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("UW"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoBanese::RIDOzBancoBanese(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoBanese()) {}

QString RIDOzBancoBanese::CalcularDigitoVerificador(const RIDOzTitulo &t) const
{
    // Remainders 0 and 1 both give "0". The base is 3 + 8 = 11 digits: agency "12" and number
    // "001234567" make "01201234567". The padding to three applies here alone; the key and the
    // slip take the agency as configured.
    RegraDigito r;
    r.porResto = {{0, QStringLiteral("0")}, {1, QStringLiteral("0")}};
    return r.digito(QString(OnlyNumber(Cedente().Agencia()).rightJustified(3, u'0') + t.NossoNumero().right(8)));
}

QString RIDOzBancoBanese::NossoNumeroComDigito(const RIDOzTitulo &t) const
{
    // Nine digits and the verifying digit make ten, so the zeros in front are removed before the
    // size is tested: "001234567" with digit 5 becomes "12345675" and is padded to "012345675". A
    // number that starts with another digit keeps all ten and is refused. The loop leaves the last
    // character, so zeros alone do not end up empty.
    QString s = OnlyNumber(t.NossoNumero().trimmed()) + CalcularDigitoVerificador(t);
    while (s.size() > 1 && s.startsWith(u'0')) s.remove(0, 1);
    if (s.size() > 9)
        throw Exception(QStringLiteral("%1: o nosso número %2 e seu dígito não cabem nas 9 posições do banco %3")
                            .arg(IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t)), t.NossoNumero(), NomeNasMensagens()));
    return s.rightJustified(9, u'0');
}

QString RIDOzBancoBanese::CalcularCampoASBACE(const RIDOzTitulo &t) const
{
    // The base must have 23 digits: agency 2, account and digit 9, number and digit 9, "047" 3. An
    // agency or account digit of another length shows up as a wrong total and is refused when the
    // key is closed.
    return FecharChaveASBACE(Cedente().Agencia().trimmed() + contaBanese(Cedente()) + NossoNumeroComDigito(t) + QStringLiteral("047"), Nome());
}

QString RIDOzBancoBanese::CodigoLiquidacao_Descricao(int codigo) const
{
    // The table's channels have two digits, so 1 is looked up as "01".
    return Tabela().Canal(c240, QString::number(codigo).rightJustified(2, u'0'));
}

QString RIDOzBancoBanese::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return DescricaoMotivo(Tabela(), tipo, codigo);
}

void RIDOzBancoBanese::LerRetorno400(LeituraRetorno &leitura) const { LerRetornoAsbace400(*this, leitura, layout400Banese()); }

void RIDOzBancoBanese::LerRetorno240(LeituraRetorno &leitura) const
{
    // This comes first: it returns the file's cedente by reference, and the assignments below fill
    // that same object before it is validated.
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const LinhasRetorno &linhas = leitura.Linhas();
    const QString header = linhas.value(0), lote = linhas.value(1);
    // mid counts from 0 and the layout from 1, so mid(52, 5) reads positions 53 to 57. The field
    // tables further down use the layout's own count.
    ca.Agencia = header.mid(52, 5).trimmed();
    ca.AgenciaDigito = QStringLiteral("0");
    ca.Conta = header.mid(58, 5).trimmed();
    ca.ContaDigito = header.mid(63, 1).trimmed();
    ca.CodigoCedente = ca.Conta + ca.ContaDigito;
    ca.ContaComCodigo = true;
    ca.Convenio = Cedente().Convenio;
    // The batch header: the file's and the credit's dates (ddmm and the year's last two digits).
    const auto dataLote = [&leitura, &lote](int inicio) {
        // With inicio 192, "15032024" gives "1503" from the first part and "24" from the second,
        // read as "150324". Zeros or blanks give an empty date instead of an attempt to read one.
        const QString d = lote.mid(inicio - 1, 4) + lote.mid(inicio + 5, 2);
        return LeituraRetorno::Inteiro(d) > 0 ? leitura.DataDDMMAA(d) : TDateTime();
    };
    // The second line is taken for a batch header only when at least one more line follows it.
    if (linhas.size() > 2) {
        // The file's date keeps its earlier value when the batch header has none; the credit's
        // date is overwritten either way, with an empty one if its positions are zeros.
        if (const TDateTime d = dataLote(192); d > TDateTime()) leitura.DataArquivo = d;
        leitura.DataCreditoLanc = dataLote(200);
        ca.TipoInscricao = lote.mid(17, 1) == QLatin1String("1") ? pFisica : pJuridica;
        const QString inscricao = lote.mid(18, 15).trimmed();
        // The document fills fifteen positions from the right, so a CNPJ is the last 14 and a CPF
        // the last 11, which drops the zeros in front. This has to precede the validation, which
        // receives the result.
        ca.CNPJCPF = ca.TipoInscricao == pJuridica ? inscricao.right(14) : inscricao.right(11);
        ValidarDadosRetorno(ca.Agencia, ca.CodigoCedente, true, OnlyNumber(ca.CNPJCPF));
    }

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Built once and shared by later readings, which works because the setters capture nothing and
    // get the title and the reading as arguments. Start and width count from position 1.
    static const QList<CampoRetorno> camposT = {
        {106, 25, L::Aparado, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {59, 11, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {149, 40, L::Texto, false, [](T &t, const V &v, R &) { t.Sacado().NomeSacado = v.texto; }},
        {74, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {82, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {199, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {40, 2, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        // the number without its leading zeros; more than nine digits fail the title's lines
        {42, 15, L::Aparado, false, [](T &t, const V &v, R &) {
             // "000000001234567" becomes "1234567"; the loop stops at one character, so a number
             // of zeros stays "0".
             QString d = OnlyNumber(v.texto);
             while (d.size() > 1 && d.startsWith(u'0')) d.remove(0, 1);
             t.setNossoNumeroComLargura(d, 9); }},
        {100, 5, L::Texto, false, [](T &t, const V &v, R &) { t.Liquidacao.Agencia = v.texto; t.Liquidacao.Origem.clear(); }},
    };
    static const QList<CampoRetorno> camposU = CamposSegmentoU240();
    const LayoutBanco &l = *Layout(c240);
    QStringList falhas;
    LerSegmentos240(leitura, l.seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(camposT, linha, t, leitura);
            const int codigo = LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2));
            // Runs before the motives, whose texts are looked up by the title's occurrence type.
            DefinirOcorrenciaLida(*this, codigo, t, leitura);
            const int canal = LeituraRetorno::Inteiro(QStringView(linha).mid(213, 2));
            // Positions 214 and 215 have two meanings: for these occurrences they are the channel
            // of the payment, for 2, 3, 26 and 30 further down they are a motive. The lists share
            // no code, so one line never fills both.
            if (codigo == 6 || codigo == 9 || codigo == 17) {
                t.CodigoLiquidacao = linha.mid(213, 2);
                t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(canal);
                const int forma = LeituraRetorno::Inteiro(QStringView(linha).mid(215, 2));
                t.Liquidacao.FormaPagto = forma == 1 ? QStringLiteral("Dinheiro") : forma == 2 ? QStringLiteral("Cheque") : QString();
            }
            // The zeros are removed from a copy, just to see whether anything else is left. A
            // number of zeros or blanks identifies nothing, so the nosso número, already read from
            // this line, takes its place and the document's.
            if (QString(t.SeuNumero).remove(u'0').trimmed().isEmpty()) t.SeuNumero = t.NumeroDocumento = t.NossoNumero();
            // A motive of zero means none was given and adds nothing. Code and text are appended
            // in pairs, which keeps the two lists at the same index.
            if ((codigo == 2 || codigo == 3 || codigo == 26 || codigo == 30) && canal != 0) {
                t.MotivoRejeicaoComando.append(QString::number(canal));
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, canal));
            }
            const int bancoPagador = LeituraRetorno::Inteiro(QStringView(linha).mid(96, 3), -1);
            t.Liquidacao.Banco = bancoPagador == 0 ? 104 : bancoPagador;
        },
        [&](RIDOzTitulo &t, const QString &linha) {
            if (linha.at(13) == u'U') return LerCampos(camposU, linha, t, leitura);
            // segment W: a motive of the occurrence it names
            const QString motivo = linha.mid(28, 2);
            bool numero = false;
            const int m = motivo.toInt(&numero);
            // A motive that is not a number has no text to look up: it leaves a warning with the
            // line's number, and the title keeps what it already has.
            if (!numero) return leitura.Avisar(leitura.LinhaAtual, QStringLiteral("motivo \"%1\" do segmento W não é numérico, ignorado").arg(motivo));
            t.MotivoRejeicaoComando.append(motivo);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2))), m));
        }, &falhas);
    // The failed titles were collected during the reading; their messages are stored as one text
    // instead of thrown, so the titles read well remain available.
    if (!falhas.isEmpty())
        leitura.FalhaTitulos = QStringLiteral("No arquivo de retorno \"") + Boleto().NomeArqRetorno +
            QStringLiteral("\", não foi possível realizar a leitura do(s) seguinte(s) título(s):\r\n") + falhas.join(QStringLiteral("\r\n"));
}

// Ties cobBanese to a factory that builds a new object for the owner it receives.
void RegistrarBancoBanese()
{
    RegistrarBanco(cobBanese, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoBanese>(b); });
}
