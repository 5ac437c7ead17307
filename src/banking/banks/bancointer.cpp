/*
 * Describes the bank's CNAB 400 remittance as tables of positioned fields and reads the return
 * file that answers it. Each field pairs a column range with a function that draws its text from
 * the record's context, so the tables hold no title data and one constant declaration serves every
 * instance of the class. The constructor hands that declaration to the base class, and the
 * overrides cover what a table cannot express: checks on the nosso número, the remittance file
 * name and the return reader. The reader takes the header first, then compares the beneficiary,
 * and only then creates titles. The 240 entry points throw the same message that the layout
 * refusal returns.
 */
#include "banking/banks/bancointer.h"

#include "banking/banks/comum.h"
#include "banking/banks/retornobanco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

#include <QDir>
#include <QRegularExpression>

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

QString zerosInter(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }
// The month is capital MM and the year has two digits: 5 March 2024 gives 050324.
QString ddmmaaInter(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
// Scales to two implied decimals and rounds to a whole number, so 2.5 becomes 250. It serves both
// amounts and rates, since the fine and the interest each keep either kind in a single member.
QString vezes100Inter(const Decimal &v) { return QString::number(static_cast<qlonglong>((v * Decimal::fromInt(100)).roundTo(0).wholeUnits())); }

// The accessor is captured by value because the field outlives this call: it runs later, once for
// each title written.
CampoRegistro centavosInter(int inicio, int tamanho, const QString &nome, std::function<Currency(const RIDOzTitulo &)> f)
{
    return Numerico(inicio, tamanho, nome, [f](C c) { return TextoCentavos(f(*c.titulo)); }, true);
}

// The number is asked for when the record is written, not when the table is built. The trailer
// uses the same counter twice in one record, so reading it must not advance it.
CampoRegistro sequenciaInter()
{
    return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true);
}

// PercentualMulta holds a fixed amount when MultaValorFixo is set and a percentage otherwise, so
// this one test covers both kinds of fine.
bool temMultaInter(const RIDOzTitulo &t) { return t.PercentualMulta > Decimal(); }

// Gives 0 for no interest, 1 for an amount per day and 2 for any other kind, which is then written
// as a rate. The amount and rate fields of the detail both test this result, so at most one of
// them is filled.
QString codigoMoraInter(const RIDOzTitulo &t)
{
    if (!(t.ValorMoraJuros > Currency())) return QStringLiteral("0");
    return t.CodigoMoraJuros == cjValorDia ? QStringLiteral("1") : QStringLiteral("2");
}

// Codes 1 to 3 are the discounts given as amounts and 4 to 6 those given as percentages; a type
// outside these six is sent as 0.
QString codigoDescontoInter(RIDOzTipoDesconto tipo)
{
    switch (tipo) {
    case tdValorFixoAteDataInformada: return QStringLiteral("1");
    case tdValorAntecipacaoDiaCorrido: return QStringLiteral("2");
    case tdValorAntecipacaoDiaUtil: return QStringLiteral("3");
    case tdPercentualAteDataInformada: return QStringLiteral("4");
    case tdPercentualSobreValorNominalDiaCorrido: return QStringLiteral("5");
    case tdPercentualSobreValorNominalDiaUtil: return QStringLiteral("6");
    default: return QStringLiteral("0");
    }
}

// The title's own command; an occurrence the bank has no command for is refused (never sent as a
// registration).
QString comandoInter(C c)
{
    const RIDOzTipoOcorrencia tipo = c.titulo->OcorrenciaOriginal.Tipo;
    bool achou = false;
    // The key is the enumerator's integer value written as text, so renumbering
    // RIDOzTipoOcorrencia would make this lookup miss or find another command. The flag, not the
    // returned text, tells whether the table has an entry.
    const QString codigo = c.banco.Declaracao().tabela->Valor(TabelaCodigos::tRemessa, c400, QString::number(static_cast<int>(tipo)), &achou);
    if (!achou)
        throw ERegistroCnab(QStringLiteral("%1: a ocorrência %2 não tem comando de remessa no banco %3")
                                .arg(IdentificarTitulo(c.titulo, c.execucao.IndiceTitulo), NomeMembro(tipo), c.banco.NomeNasMensagens()));
    return codigo;
}

// An empty part still brings its separator, so the joined text may hold runs of spaces: "Rua A",
// "10", an empty complement and "Centro" give two spaces before "Centro". They are reduced to one
// so that the narrow address field is not spent on blanks.
QString enderecoInter(const RIDOzSacado &s)
{
    QString e = VIRaUtil::TiraAcentos(QStringList{s.Logradouro, s.Numero, s.Complemento, s.Bairro, s.Cidade, s.UF}.join(u' ')).trimmed();
    static const QRegularExpression brancos(QStringLiteral(" {2,}"));
    return e.replace(brancos, QStringLiteral(" "));
}

// All three records are 400 columns wide and share the same flag; no write condition is attached,
// so none of them depends on the title's contents.
RegistroCnab registroInter(const QString &nome, QList<CampoRegistro> campos) { return RegistroCnab{nome, 400, true, std::move(campos), {}}; }

// The fields cover columns 1 to 400 without a gap: each start plus its length is the next start,
// as in 27 + 20 = 47. Changing one width means moving all that follow. The sequence is a literal
// because the header is the first line.
QList<RegistroCnab> cabecalho400Inter()
{
    return {registroInter(QStringLiteral("Inter 400: header"), {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Fixo(12, 15, QStringLiteral("COBRANCA       ")), Brancos(27, 20),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 18, QStringLiteral("077INTER          ")),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaInter(c.execucao.Agora()); }),
        Brancos(101, 10),
        Numerico(111, 7, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Brancos(118, 277), Fixo(395, 6, QStringLiteral("000001")),
    })};
}

// One record per title, again with no gap between columns. Several facts are spread over
// neighbouring fields (a code, an amount, a rate, a date), and those fields repeat the same test
// so that they agree with each other.
QList<RegistroCnab> detalhe400Inter()
{
    return {registroInter(QStringLiteral("Inter 400: título (tipo 1)"), {
        Fixo(1, 1, QStringLiteral("1")), Brancos(2, 19), Fixo(21, 7, QStringLiteral("1120001")),
        Numerico(28, 10, QStringLiteral("conta"), [](C c) { return c.cedente.Conta() + c.cedente.ContaDigito; }, true),
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Brancos(63, 3),
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) {
            // This code tells which of the next two fields is filled: 1 for the amount at 67, 2
            // for the percentage at 80, 0 for neither.
            return !temMultaInter(*c.titulo) ? QStringLiteral("0") : c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
        Numerico(67, 13, QStringLiteral("valor da multa"), [](C c) {
            // A fixed fine of 15.00 is written here as 1500, and the percentage field receives
            // empty text.
            return temMultaInter(*c.titulo) && c.titulo->MultaValorFixo ? vezes100Inter(c.titulo->PercentualMulta) : QString(); }, true),
        Numerico(80, 4, QStringLiteral("percentual da multa"), [](C c) {
            // A fine of 2 percent is written as 200, with the amount field left to its filling.
            return temMultaInter(*c.titulo) && !c.titulo->MultaValorFixo ? vezes100Inter(c.titulo->PercentualMulta) : QString(); }, true),
        Texto(84, 6, QStringLiteral("data da multa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // The date goes out only beside an actual fine; otherwise six zeros are given
            // explicitly, since this is a text field.
            return t.DataMulta > TDateTime() && temMultaInter(t) ? ddmmaaInter(t.DataMulta) : QStringLiteral("000000"); }),
        Zeros(90, 11), Brancos(101, 8),
        Texto(109, 2, QStringLiteral("comando"), comandoInter),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaInter(c.titulo->Vencimento()); }),
        centavosInter(127, 13, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        Texto(140, 2, QStringLiteral("dias para pagamento"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // A title without a payment limit counts as zero days. Only spans of exactly 30 or 60
            // days are sent: due on 1 June with a limit of 1 July gives 30, while a 45-day span
            // gives 00.
            const int dias = t.DataLimitePagto.isZero() ? 0 : DiasEntre(t.Vencimento(), t.DataLimitePagto);
            return dias == 30 || dias == 60 ? QString::number(dias) : QStringLiteral("00"); }),
        Brancos(142, 6),
        CampoRegistro{148, 2, FormatoCampo::Direita, QStringLiteral("espécie"), [](C c) {
            // Only DM is translated. Another species goes out as the title holds it, right-aligned
            // in two columns.
            return c.titulo->EspecieDoc.trimmed() == QLatin1String("DM") ? QStringLiteral("01") : c.titulo->EspecieDoc; }, {}, false},
        Fixo(150, 1, QStringLiteral("N")), Brancos(151, 9),
        Texto(160, 1, QStringLiteral("código de juros"), [](C c) { return codigoMoraInter(*c.titulo); }),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) {
            return codigoMoraInter(*c.titulo) == QLatin1String("1") ? TextoCentavos(c.titulo->ValorMoraJuros) : QString(); }, true),
        Numerico(174, 4, QStringLiteral("taxa de juros"), [](C c) {
            // With code 2 ValorMoraJuros is a percentage although its type is Currency: 1.00 is
            // written as 100.
            return codigoMoraInter(*c.titulo) == QLatin1String("2") ? vezes100Inter(Decimal::fromCurrency(c.titulo->ValorMoraJuros)) : QString(); }, true),
        Texto(178, 6, QStringLiteral("data de juros"), [](C c) { return c.banco.DefineDataMoraJuros(*c.titulo, QStringLiteral("ddmmyy")); }),
        Texto(184, 1, QStringLiteral("código de desconto"), [](C c) { return codigoDescontoInter(c.titulo->TipoDesconto); }),
        centavosInter(185, 13, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        Zeros(198, 4),
        // An empty discount date is written as zeros, never as the calendar's day zero.
        Texto(202, 6, QStringLiteral("data do desconto"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            return t.ValorDesconto > Currency() && t.DataDesconto > TDateTime() ? ddmmaaInter(t.DataDesconto) : QStringLiteral("000000"); }),
        centavosInter(208, 13, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; }),
        Texto(221, 2, QStringLiteral("tipo do pagador"), [](C c) {
            const int p = c.titulo->Sacado().Pessoa;
            // A person type that is neither of the two known ones is declared as 99 instead of
            // being taken for a company.
            return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("99"); }),
        Numerico(223, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(237, 40, QStringLiteral("pagador"), [](C c) { return VIRaUtil::TiraAcentos(c.titulo->Sacado().NomeSacado); }),
        Texto(277, 40, QStringLiteral("endereço"), [](C c) { return enderecoInter(c.titulo->Sacado()); }),
        Numerico(317, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
        Texto(325, 70, QStringLiteral("mensagem"), [](C c) {
            QString m = c.titulo->Mensagem.join(QStringLiteral("\r\n"));
            // A line break inside the message would split the fixed-width record in two. The CR LF
            // pair is replaced first, so it yields one space and not two; the later replacements
            // catch lone characters that came within a message line.
            return m.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' '); }),
        sequenciaInter(),
    })};
}

QList<RegistroCnab> rodape400Inter()
{
    return {registroInter(QStringLiteral("Inter 400: trailer"), {
        Fixo(1, 1, QStringLiteral("9")),
        Numerico(2, 6, QStringLiteral("registros de títulos"), [](C c) { return QString::number(c.execucao.ProximaLinha() - 2); }, true),
        Brancos(8, 387), sequenciaInter(),
    })};
}

std::shared_ptr<const DeclaracaoBanco> declaracaoInter()
{
    // Built on the first call and then shared as constant data. The functions stored in it receive
    // the bank and the title as arguments and capture nothing, so they carry no state from one
    // instance to another.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoInter");
        p.Numero = 77;
        p.Digito = 9;
        p.Nome = QStringLiteral("INTER");
        // CompletarNossoNumero and the return reader take the width from here, but the free field
        // and the printed number repeat 11 as a literal; all of them must change together.
        p.TamanhoMaximoNossoNum = 11;
        p.ContadorComZeros = true;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 9;
        p.TamanhoCarteira = 3;
        // These are exactly the three codes codigoMoraInter can produce.
        p.CodigosMoraAceitos = QStringLiteral("012");
        // Agency and carteira as stored, the code in seven digits and the nosso número in eleven; a value
        // that does not fit makes the field longer than 25 digits, and the barcode is refused.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // Four, three, seven and eleven digits make the 25. rightJustified pads but does not
            // cut by default, which is why an oversized value shows up in the total length.
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + t->Carteira() + c.CodigoCedente.trimmed().rightJustified(7, u'0') + t->NossoNumero().rightJustified(11, u'0');
        };
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QString::fromUtf8("Pagavel em qualquer banco até o vencimento.");
        });
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // Agency 0001 with digit 9, carteira 112 and number 12345678901 print as
            // 00019/112/1234567890-1: the eleventh digit is the check digit and goes after the
            // dash.
            const QString nn = zerosInter(t->NossoNumero(), 11);
            return b.Cedente().Agencia() + b.Cedente().AgenciaDigito + u'/' + t->Carteira() + u'/' + nn.left(10) + u'-' + nn.mid(10, 1);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + c.AgenciaDigito + u'/' + c.Conta();
        });
        // The arguments are the detail, the header and the trailer, in that order. The table set
        // below is the one comandoInter searches.
        d->layouts.append(LayoutEscrito(c400, detalhe400Inter(), cabecalho400Inter(), rodape400Inter()));
        // The remittance sends no number (zeros at 90-100): the bank numbers the title, and its return
        // names the shop's title by the document the remittance sent.
        d->layouts.back().nossoNumeroRetorno.peloDocumento = true;
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("inter"));
        return d;
    }();
    return d;
}

// One text for the calls that throw and for RecusaLayoutRemessa, so the user reads the same reason
// either way.
const QString kNaoPermitidoInter = QStringLiteral("Não permitido para o layout deste banco.");

}  // namespace

RIDOzBancoInter::RIDOzBancoInter(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoInter()) {}

// Only numeric motives are looked up in the table; the overload for text codes answers with an
// empty description.
QString RIDOzBancoInter::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return DescricaoMotivo(Tabela(), tipo, codigo);
}

QString RIDOzBancoInter::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia, const QString &) const { return {}; }

QString RIDOzBancoInter::CompletarNossoNumero(const QString &digitos) const
{
    // An empty or zero number passes, as it stands for one not issued yet, and so does one of full
    // length. "123" is refused instead of being padded, because its last digit could not be told
    // to be the check digit.
    if (!digitos.isEmpty() && digitos.toLongLong() != 0 && digitos.size() < Perfil().TamanhoMaximoNossoNum)
        throw Exception(QStringLiteral("Nosso número \"%1\" com %2 dígitos: o Banco %3 emite o nosso número com %4 dígitos, "
                                       "o último o dígito verificador; informe-o completo")
                            .arg(digitos)
                            .arg(digitos.size())
                            .arg(NomeNasMensagens())
                            .arg(Perfil().TamanhoMaximoNossoNum));
    return digitos;
}

QString RIDOzBancoInter::MontarCodigoBarras(const RIDOzTitulo &t) const
{
    // The free field pads the number with zeros, so an empty one would still give 25 digits and a
    // plausible barcode. It is therefore stopped here, along with a number holding anything but
    // digits, before the base class builds the code.
    if (OnlyNumber(t.NossoNumero()).toLongLong() == 0 || OnlyNumber(t.NossoNumero()) != t.NossoNumero())
        throw Exception(QStringLiteral("Banco ") + NomeNasMensagens() + QStringLiteral(" Nosso Número não Informado"));
    return RIDOzBancoClass::MontarCodigoBarras(t);
}

QString RIDOzBancoInter::GerarRegistroHeader240(int, ExecucaoRemessa &) const { throw Exception(kNaoPermitidoInter); }

void RIDOzBancoInter::LerRetorno240(LeituraRetorno &) const { throw Exception(kNaoPermitidoInter); }

void RIDOzBancoInter::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    const QString header = linhas.value(0);
    // mid() counts from zero, so offset 94 is column 95. A date of zeros leaves DataArquivo as it
    // was.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));

    // The beneficiary of the file: the header's name and the first title's agency and account (with
    // its digit, as the remittance writes it), checked against the configured one unless asked to take it.
    for (int i = 1; i + 1 < linhas.size(); ++i) {
        if (!linhas[i].startsWith(u'1')) continue;
        // Columns 28 to 37 hold the account with its digit last: 0001234567 is split below into
        // account 000123456 and digit 7. The count to chop is limited by the length because an
        // empty account has nothing to remove.
        const QString agencia = linhas[i].mid(23, 4).trimmed(), conta = linhas[i].mid(27, 10).trimmed();
        ca.Agencia = agencia;
        ca.Conta = conta.chopped(std::min<qsizetype>(1, conta.size()));
        ca.ContaDigito = conta.right(1);
        const RIDOzCedente &c = b.Cedente();
        // Compared as numbers, so the zeros that fill the file's fields do not matter: 0001234567
        // matches a configured 123456 with digit 7.
        const auto numero = [](const QString &s) { return OnlyNumber(s).toLongLong(); };
        if (!b.LeCedenteRetorno && (numero(agencia) != numero(c.Agencia()) || numero(conta) != numero(c.Conta() + c.ContaDigito)))
            throw Exception(QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos dados do Cedente!").arg(agencia, conta));
        // The first title record settles the beneficiary; later ones are not compared.
        break;
    }

    // The first function selects the title lines and the second fills a title from each. The
    // occurrence has to be set before its type is tested for a refusal, which alone brings the
    // free text of columns 241 to 380. Due and credit dates made of zeros are skipped, so the
    // title keeps what it had.
    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'1'); }, [this, &leitura](RIDOzTitulo &t, const QString &l) {
        const QStringView v(l);
        t.SeuNumero = l.mid(37, 25);
        t.NumeroDocumento = l.mid(97, 10);
        t.setCarteira(l.mid(86, 3));
        DefinirOcorrenciaRetorno(*this, leitura, t, l.mid(89, 2));
        if (t.OcorrenciaOriginal.Tipo == toRetornoRegistroRecusado) {
            QString texto = l.mid(240, 140);
            while (texto.endsWith(u' ')) texto.chop(1);
            t.DescricaoMotivoRejeicaoComando.append(texto);
        }
        t.DataOcorrencia = leitura.DataDDMMAA(v.mid(91, 6));
        // The species is not read from the line; each returned title is set to DM.
        t.EspecieDoc = QStringLiteral("DM");
        if (LeituraRetorno::Inteiro(v.mid(118, 6)) != 0) t.setVencimento(leitura.DataDDMMAA(v.mid(118, 6)));
        t.setValorDocumento(LeituraRetorno::Centavos(v.mid(124, 13)));
        t.ValorRecebido = LeituraRetorno::Centavos(v.mid(159, 13));
        t.setNossoNumeroComLargura(l.mid(70, 11), Perfil().TamanhoMaximoNossoNum);
        t.Sacado().NomeSacado = l.mid(181, 40);
        t.Sacado().CNPJCPF = l.mid(226, 14).trimmed();
        if (LeituraRetorno::Inteiro(v.mid(172, 6)) != 0) t.DataCredito = leitura.DataDDMMAA(v.mid(172, 6));
    });
}

QString RIDOzBancoInter::CalcularNomeArquivoRemessa() const
{
    const RIDOzBoleto &b = Boleto();
    // cleanPath drops a trailing slash, so the one added below is not doubled, and an empty
    // directory becomes the current one. File number 12 gives CI400_001_0000012.rem.
    const QString dir = QDir::cleanPath(b.DirArqRemessa.isEmpty() ? QStringLiteral(".") : b.DirArqRemessa);
    return dir + QStringLiteral("/CI400_001_") + QString::number(b.NumeroArquivo).rightJustified(7, u'0') + QStringLiteral(".rem");
}

// An empty answer means the layout is accepted; only the 240 one gets a reason.
QString RIDOzBancoInter::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const
{
    return layout == c240 ? kNaoPermitidoInter : QString();
}

bool RIDOzBancoInter::GuardaNomeArquivoRemessa() const { return true; }

// Registers a factory, not an object: each owner gets its own instance, and all of them point to
// the same declaration.
void RegistrarBancoInter()
{
    RegistrarBanco(cobBancoInter, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoInter>(owner); });
}
