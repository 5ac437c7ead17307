/*
 * Writes and reads the bank's 400-column files and supplies the texts of its slip. Static builders
 * describe each record as a list of fields with a start, a width and a function run when the line
 * is written; the declaration joins them into a layout, and other banks can take single records
 * from here. Writing walks that layout for one title, and the invoice records look at the lines
 * already written to know where to go on. Reading checks the bank and the beneficiary first, then
 * passes each title line through virtual steps, so a derived bank can replace one step and keep
 * the loop.
 */
#include "banking/banks/bancopine.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// A date not later than a default TDateTime counts as unset and is written as zeros, which keeps
// the field at its full width. The four-digit year of the next function is for the invoice slots.
QString ddmmaaPine(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }
QString ddmmaaaaPine(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }

// "01" a person, "02" a company; a person of no kind has no code, and the title is refused.
QString inscricaoPine(C c, RIDOzPessoa p, const QString &quem)
{
    if (p == pNenhum) throw RecusaTitulo(c, QStringLiteral("o tipo de inscrição do %1 não foi informado").arg(quem));
    return p == pFisica ? QStringLiteral("01") : QStringLiteral("02");
}

// Whole days from the due date to `ate` (unset: none); a count the field cannot hold is refused.
QString diasPine(C c, TDateTime ate, const QString &campo)
{
    if (!(ate > TDateTime())) return QString();
    // The count is signed: a date five days after the due date gives "5", while one before it is
    // negative and refused, as is a count of 100 or more.
    const int dias = DiasEntre(c.titulo->Vencimento(), ate);
    if (dias < 0 || dias > 99)
        throw RecusaTitulo(c, QStringLiteral("%1 de %2 dias não cabe nas 2 posições do campo").arg(campo).arg(dias));
    return QString::number(dias);
}

// Decides several fields of the detail together: the nosso número and its digit are filled in when
// the client issues the slip, and the carteira column is then "D" instead of "1".
bool emiteClientePine(C c) { return c.cedente.ResponEmissao == tbCliEmite; }
// This value alone tells whether there is a fine, even a fixed one: PercentualMulta then holds the
// amount and not a rate.
bool temMultaPine(const RIDOzTitulo &t) { return t.PercentualMulta > Decimal(); }
bool multaFixaPine(const RIDOzTitulo &t) { return t.MultaValorFixo || t.CodigoMulta == cmValorFixo; }

QString enderecoPine(const QString &logradouro, const QString &numero, const QString &complemento)
{
    // Empty parts still leave their separating spaces, so a missing number puts two spaces before
    // the complement.
    return logradouro + u' ' + numero + u' ' + complemento;
}

// With this instruction the first message line takes the avalista's place in the detail. The
// detail and LinhasMensagemPine must both ask this function, or that line would be sent twice or
// lost.
bool instrucao94Pine(const RIDOzTitulo &t)
{
    return t.Instrucao1.trimmed() == QLatin1String("94") || t.Instrucao2.trimmed() == QLatin1String("94");
}

CampoRegistro sequenciaPine()
{
    // The number is requested when the line is built and not when the layout is declared, since
    // the declaration is built once and serves many files.
    return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true);
}

CampoRegistro centavosPine(int inicio, int tamanho, const QString &nome, Currency (*f)(const RIDOzTitulo &))
{
    // `f` is captured by value because the field outlives this call. An amount of 150.00 becomes
    // "15000", and the field pads it to its width.
    return Numerico(inicio, tamanho, nome, [f](C c) { return TextoCentavos(f(*c.titulo)); }, true);
}

// The invoice records already written for the title being written: the type 4 lines closing the run.
int nfesEscritasPine(C c, int porRegistro)
{
    // Counts back from the last entry and stops at the first line of another type. A title's own
    // type 1 line comes before its invoices, so the count starts at zero again for each title. The
    // result is in slots: two lines of three invoices give 6, the index of the next invoice.
    const QStringList &e = c.execucao.Entradas();
    int n = 0;
    for (qsizetype i = e.size() - 1; i >= 0 && e[i].startsWith(u'4'); --i) ++n;
    return n * porRegistro;
}

QString slotNFePine(C c, int indice)
{
    const auto &nfes = c.titulo->ListaDadosNFe();
    // Past the last invoice the slot is still 80 wide, 15 blanks and 65 zeros, so a partly used
    // record keeps its length.
    if (indice >= static_cast<int>(nfes.size())) return QString(15, u' ') + QString(65, u'0');
    const RIDOzDadosNFe &n = *nfes[static_cast<size_t>(indice)];
    const QString valor = TextoCentavos(n.ValorNFe);
    // The amount and the key are refused when too long, since a shortened one would be a different
    // amount or key. The slot is 15 + 13 + 8 + 44 = 80 characters.
    if (valor.size() > 13) throw RecusaTitulo(c, QStringLiteral("o valor %1 da nota fiscal não cabe em 13 posições").arg(valor));
    if (n.ChaveNFe.size() > 44) throw RecusaTitulo(c, QStringLiteral("a chave %1 da nota fiscal não cabe em 44 posições").arg(n.ChaveNFe));
    return FormatarCampo(n.NumNFe, 15, FormatoCampo::Brancos) + FormatarCampo(valor, 13, FormatoCampo::Zeros) +
           ddmmaaaaPine(n.EmissaoNFe) + FormatarCampo(n.ChaveNFe, 44, FormatoCampo::Zeros);
}

std::shared_ptr<const DeclaracaoBanco> declaracaoPine()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoPine");
        p.Numero = 643;
        p.Digito = 2;
        p.Nome = QStringLiteral("Pine");
        p.TamanhoMaximoNossoNum = 10;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 6;
        p.TamanhoCarteira = 3;
        RIDOzBancoPine::DeclararQuadro(*d);
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QString::fromUtf8("Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL");
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("pine"));
        // The order of this list is the order of a title's lines in the file. The type 1 record
        // has to come first, because it separates this title's invoice lines from those of the
        // title before.
        d->layouts.append(LayoutEscrito(c400, {
            RIDOzBancoPine::Detalhe400(QStringLiteral("Pine 400: detalhe tipo 1")),
            RIDOzBancoPine::Mensagem400(QStringLiteral("Pine 400: mensagens tipo 2"), 5, RIDOzBancoPine::LinhasMensagemPine),
            RIDOzBancoPine::Avalista400(QStringLiteral("Pine 400: avalista tipo 5")),
            RIDOzBancoPine::NFe400(QStringLiteral("Pine 400: notas fiscais tipo 4")),
        }, {RIDOzBancoPine::Cabecalho400(QStringLiteral("Pine 400: header"), QStringLiteral("643"), QStringLiteral("BANCO PINE"))},
           {RIDOzBancoPine::Trailer400(QStringLiteral("Pine 400: trailer"))}));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoPine::RIDOzBancoPine(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoPine()) {}

// Lets a derived bank bring its own profile, tables and layouts while it keeps Pine's way of
// writing and reading.
RIDOzBancoPine::RIDOzBancoPine(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao)
    : RIDOzBancoClass(owner, std::move(declaracao))
{
}

RegistroCnab RIDOzBancoPine::Cabecalho400(const QString &nome, const QString &banco, const QString &nomeBanco)
{
    // The bank's number and name are parameters so that another bank can use the same header. The
    // name is padded to its 15 columns because a fixed text is given at full width.
    return RegistroCnab{nome, 400, true, {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Fixo(12, 15, QStringLiteral("COBRANCA       ")),
        Texto(27, 20, QStringLiteral("código do beneficiário"), [](C c) { return c.cedente.CodigoCedente; }),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, banco), Fixo(80, 15, nomeBanco.leftJustified(15)),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaPine(c.execucao.Agora()); }),
        Brancos(101, 294), Fixo(395, 6, QStringLiteral("000001")),
    }, {}};
}

RegistroCnab RIDOzBancoPine::Detalhe400(const QString &nome)
{
    // Columns count from 1, and each field starts where the one before ends (63 + 10 = 73), up to
    // column 400. A changed width therefore moves the neighbouring field too.
    return RegistroCnab{nome, 400, true, {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 2, QStringLiteral("inscrição do beneficiário"), [](C c) { return inscricaoPine(c, c.cedente.TipoInscricao(), QStringLiteral("beneficiário")); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(18, 20, QStringLiteral("código do beneficiário"), [](C c) { return c.cedente.CodigoCedente; }),
        Texto(38, 25, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        CampoRegistro{63, 10, FormatoCampo::Zeros, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, emiteClientePine, true},
        CampoRegistro{73, 1, FormatoCampo::Zeros, QStringLiteral("dígito do nosso número"), [](C c) { return c.banco.CalcularDigitoVerificador(*c.titulo); }, emiteClientePine, true},
        Brancos(74, 16),
        Texto(90, 1, QStringLiteral("código da multa"), [](C c) {
            // "0" is no fine, "1" a fixed amount and "2" a rate. The value in the next field is
            // scaled by the same tests, so the two must change together.
            const RIDOzTitulo &t = *c.titulo;
            return !temMultaPine(t) ? QStringLiteral("0") : multaFixaPine(t) ? QStringLiteral("1") : QStringLiteral("2"); }),
        Numerico(91, 13, QStringLiteral("multa"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            if (!temMultaPine(t)) return QString();
            // A fixed fine of 12.50 is written in cents, 1250. A rate is multiplied by 100 once
            // more and so carries four decimals: 2% becomes 20000.
            return PercentualX100(multaFixaPine(t) ? t.PercentualMulta : t.PercentualMulta * 100); }, true),
        Numerico(104, 2, QStringLiteral("dias da multa"), [](C c) {
            return temMultaPine(*c.titulo) ? diasPine(c, c.titulo->DataMulta, QStringLiteral("o prazo da multa")) : QString(); }, true),
        Brancos(106, 2),
        Texto(108, 1, QStringLiteral("carteira"), [](C c) { return emiteClientePine(c) ? QStringLiteral("D") : QStringLiteral("1"); }),
        Texto(109, 2, QStringLiteral("comando"), [](C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
        Texto(111, 10, QStringLiteral("seu número"), [](C c) {
            // The document number stands in when the title has no number of its own, so these
            // columns are blank only if both are empty.
            return c.titulo->SeuNumero.isEmpty() ? c.titulo->NumeroDocumento : c.titulo->SeuNumero; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaPine(c.titulo->Vencimento()); }),
        centavosPine(127, 13, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        Numerico(140, 3, QStringLiteral("banco"), [](C c) { return QString::number(c.banco.Numero()); }, true),
        Zeros(143, 5),
        Texto(148, 2, QStringLiteral("espécie"), [](C c) {
            const QString especie = c.titulo->EspecieDoc.trimmed();
            bool achou = false;
            // The table is asked first. A species it does not list is taken as a code when it has
            // exactly two characters; any other length is refused, as it cannot fill the field.
            const QString codigo = c.banco.Declaracao().tabela->Especie(c400, especie, &achou);
            if (achou) return codigo;
            if (especie.size() != 2) throw RecusaTitulo(c, QStringLiteral("a espécie \"%1\" não tem as 2 posições do campo").arg(especie));
            return especie; }),
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaPine(c.titulo->DataDocumento); }),
        Numerico(157, 2, QStringLiteral("instrução 1"), [](C c) { return c.titulo->Instrucao1.trimmed(); }, true),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](C c) { return c.titulo->Instrucao2.trimmed(); }, true),
        centavosPine(161, 13, QStringLiteral("juros"), [](const RIDOzTitulo &t) { return t.ValorMoraJuros; }),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            // The date depends on the amount: a discount date left on a title without a discount
            // is sent as zeros.
            return t.ValorDesconto > Currency() ? ddmmaaPine(t.DataDesconto) : QStringLiteral("000000"); }),
        centavosPine(180, 13, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        centavosPine(193, 13, QStringLiteral("IOF"), [](const RIDOzTitulo &t) { return t.ValorIOF; }),
        centavosPine(206, 13, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; }),
        Texto(219, 2, QStringLiteral("inscrição do pagador"), [](C c) { return inscricaoPine(c, c.titulo->Sacado().Pessoa, QStringLiteral("pagador")); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 30, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Brancos(265, 10),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            return enderecoPine(s.Logradouro, s.Numero, s.Complemento); }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        CampoRegistro{327, 8, FormatoCampo::Direita, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, {}, true},
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 40, QStringLiteral("avalista ou mensagem"), [](C c) {
            // The 40 columns serve two purposes. A title with the instruction but no messages gets
            // blanks here, not the avalista's name.
            const RIDOzTitulo &t = *c.titulo;
            return instrucao94Pine(t) ? t.Mensagem.value(0) : t.Sacado().SacadoAvalista.NomeAvalista; }),
        Numerico(392, 2, QStringLiteral("dias de protesto"), [](C c) { return diasPine(c, c.titulo->DataProtesto(), QStringLiteral("o prazo de protesto")); }, true),
        Fixo(394, 1, QStringLiteral("0")),
        sequenciaPine(),
    }, {}};
}

QStringList RIDOzBancoPine::LinhasMensagemPine(const RIDOzTitulo &t)
{
    // Leaves out the line already sent in the detail, so with the instruction a single message
    // gives an empty list and no message record.
    return instrucao94Pine(t) ? t.Mensagem.mid(1) : t.Mensagem;
}

RegistroCnab RIDOzBancoPine::Mensagem400(const QString &nome, int maximo, LinhasMensagem linhas)
{
    RegistroCnab r{nome, 400, true, {
        Fixo(1, 2, QStringLiteral("20")),
        Texto(3, 345, QStringLiteral("mensagens"), [linhas, maximo](C c) {
            QString texto;
            // Each line is padded to 69 columns, so the second starts at column 72. Five lines
            // fill the 345 columns, which makes 5 the highest `maximo` the field can hold; lines
            // beyond `maximo` are dropped.
            for (const QString &l : linhas(*c.titulo).mid(0, maximo)) texto += FormatarCampo(l, 69, FormatoCampo::Brancos);
            return texto; }),
        Brancos(348, 47), sequenciaPine(),
    }, {}};
    r.escrever = [linhas](C c) { return !linhas(*c.titulo).isEmpty(); };
    return r;
}

RegistroCnab RIDOzBancoPine::Avalista400(const QString &nome)
{
    RegistroCnab r{nome, 400, true, {
        Fixo(1, 1, QStringLiteral("5")), Brancos(2, 120),
        Texto(122, 2, QStringLiteral("inscrição do avalista"), [](C c) {
            return inscricaoPine(c, c.titulo->Sacado().SacadoAvalista.Pessoa, QStringLiteral("avalista")); }),
        Numerico(124, 14, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(138, 40, QStringLiteral("endereço do avalista"), [](C c) {
            const RIDOzSacadoAvalista &a = c.titulo->Sacado().SacadoAvalista;
            return enderecoPine(a.Logradouro, a.Numero, a.Complemento); }),
        Texto(178, 12, QStringLiteral("bairro do avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.Bairro; }),
        // The CEP's digits: "01310-100" kept as typed would lose its last digit to the hyphen.
        Numerico(190, 8, QStringLiteral("CEP do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CEP); }, true),
        Texto(198, 15, QStringLiteral("cidade do avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.Cidade; }),
        Texto(213, 2, QStringLiteral("UF do avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.UF; }),
        Brancos(215, 180), sequenciaPine(),
    }, {}};
    // The name decides whether the record exists. Once it is there the kind of person is required,
    // and a title with a named avalista of no kind is refused by the first field after the blanks.
    r.escrever = [](C c) { return !c.titulo->Sacado().SacadoAvalista.NomeAvalista.trimmed().isEmpty(); };
    return r;
}

RegistroCnab RIDOzBancoPine::NFe400(const QString &nome, int porRegistro)
{
    QList<CampoRegistro> campos{Fixo(1, 1, QStringLiteral("4"))};
    // The slots start at columns 2, 82, 162 and so on, and the blanks reach column 394. Four slots
    // leave 73 blanks; a fifth would give the blank field a negative width.
    for (int k = 0; k < porRegistro; ++k)
        campos << Texto(2 + 80 * k, 80, QStringLiteral("nota fiscal %1").arg(k + 1), [k, porRegistro](C c) {
            // The line being built is not among the entries yet, so the count covers earlier lines
            // and `k` picks the slot within this one.
            return slotNFePine(c, nfesEscritasPine(c, porRegistro) + k); });
    campos << Brancos(2 + 80 * porRegistro, 393 - 80 * porRegistro) << sequenciaPine();
    RegistroCnab r{nome, 400, false, campos, {}};
    // True while invoices are left. Seven invoices at three per record are written at counts 0, 3
    // and 6; at 9 the test fails, after three lines, the last with one invoice and two empty
    // slots.
    r.escrever = [porRegistro](C c) { return nfesEscritasPine(c, porRegistro) < static_cast<int>(c.titulo->ListaDadosNFe().size()); };
    return r;
}

RegistroCnab RIDOzBancoPine::Trailer400(const QString &nome)
{
    return RegistroCnab{nome, 400, true, {Fixo(1, 1, QStringLiteral("9")), Brancos(2, 393), sequenciaPine()}, {}};
}

void RIDOzBancoPine::DeclararQuadro(DeclaracaoBanco &d)
{
    // Modulo 10 with multipliers between 1 and 2, starting from 2. The digits it runs over are the
    // agency, carteira and nosso número joined without padding, so their stored widths affect the
    // result.
    RegraDigito r;
    r.formula = frModulo10;
    r.inicial = 1;
    r.final = 2;
    r.atual = 2;
    d.digitoNossoNumero = r;
    d.documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) { return b.Cedente().Agencia() + t->Carteira() + t->NossoNumero(); };
    // A carteira or operação longer than its positions makes the field longer than 25 digits, and
    // the barcode is refused.
    d.campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        // 4 + 3 + 7 + 10 + 1 = 25 digits. The operação is reduced to its last seven characters and
        // then padded: "42" becomes "0000042" and "123456789" becomes "3456789". The carteira and
        // nosso número are padded but not cut.
        const RIDOzCedente &c = b.Cedente();
        return OnlyNumber(c.Agencia()).rightJustified(b.Perfil().TamanhoAgencia, u'0') + t->Carteira().rightJustified(3, u'0') +
               c.Operacao.right(7).rightJustified(7, u'0') + t->NossoNumero().rightJustified(10, u'0') + b.CalcularDigitoVerificador(*t);
    };
    d.provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
    });
    d.provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
        return b.Cedente().Agencia() + u'/' + b.Cedente().CodigoCedente;
    });
}

RIDOzCaracTitulo RIDOzBancoPine::CaracteristicaRetorno(QChar c)
{
    // No character is rejected: a blank, or the "D" the detail writes for slips issued by the
    // client, falls to the default.
    switch (c.unicode()) {
    case u'1': return tcSimples;
    case u'2': return tcVinculada;
    case u'3': return tcCaucionada;
    default: return tcDireta;
    }
}

QString RIDOzBancoPine::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return DescricaoMotivo(Tabela(), tipo, codigo);
}

void RIDOzBancoPine::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    // A record of type 4 repeats while its condition holds: each one takes the next invoices.
    const LayoutBanco *l = Layout(c400);
    // Without a layout that can be written the method returns quietly, and the title is not
    // counted.
    if (!l || !l->escreve) return;
    const ContextoRegistro ctx = Contexto(&t, execucao, 0);
    for (const RegistroCnab &r : l->detalhe) {
        // The repeating record is recognised by its first field, a single column at position 1
        // holding "4". The others must not repeat: the condition of the message record stays true
        // after it is written, and the loop below would not end.
        const bool repete = !r.campos.isEmpty() && r.campos.first().inicio == 1 && r.campos.first().tamanho == 1 &&
                            r.campos.first().nome == QLatin1String("4") && r.escrever;
        // The line has to be appended before the condition is tested again, since the invoice
        // condition reads the entries to see how far it has come.
        if (!r.escrever || r.escrever(ctx)) execucao.Entradas().append(r.montar(ctx));
        while (repete && r.escrever(ctx)) execucao.Entradas().append(r.montar(ctx));
    }
    // Counted after the last record, so a title refused while a field is being built does not
    // reach the count.
    execucao.ContarTitulo(t);
}

QString RIDOzBancoPine::ComandoDoBanco(const ContextoRegistro &c)
{
    const RIDOzTipoOcorrencia tipo = c.titulo->OcorrenciaOriginal.Tipo;
    bool achou = false;
    // The table is keyed by the number of the occurrence type written as text. A type it does not
    // list refuses the title, so no default command is sent in its place.
    const QString codigo = c.banco.Declaracao().tabela->Valor(TabelaCodigos::tRemessa, c400, QString::number(static_cast<int>(tipo)), &achou);
    if (!achou)
        throw RecusaTitulo(c, QStringLiteral("a ocorrência %1 não tem comando de remessa no banco %2").arg(NomeMembro(tipo), c.banco.NomeNasMensagens()));
    return codigo;
}

// The same columns, 27 to 46, that the header of the outgoing file uses. The first title line is
// passed for banks that keep the code there and is not used here.
QString RIDOzBancoPine::CodigoCedenteArquivo(const QString &header, const QString &) const { return header.mid(26, 20).trimmed(); }

void RIDOzBancoPine::ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &) const
{
    const RIDOzBoleto &b = Boleto();
    // The inscription is passed for checking in either case, while the code is compared only when
    // LeCedenteRetorno is not set. That comparison is of text, so "00123" and "123" differ.
    ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);
    if (!b.LeCedenteRetorno && ca.CodigoCedente != b.Cedente().CodigoCedente.trimmed())
        throw Exception(QStringLiteral("Código da Empresa do arquivo inválido ") + ca.CodigoCedente + QStringLiteral(" c:") + b.Cedente().CodigoCedente);
}

void RIDOzBancoPine::LerNossoNumero(const QString &linha, RIDOzTitulo &t, LeituraRetorno &) const
{
    // Columns 63 to 72, where the detail writes the number; the check digit at 73 is left out.
    t.setNossoNumeroComLargura(linha.mid(62, 10), Perfil().TamanhoMaximoNossoNum);
}

bool RIDOzBancoPine::LerCaracteristica(QChar c, RIDOzTitulo &t) const
{
    // Pine accepts any character here. A derived bank can return false, and LerRetorno400 then
    // warns and drops the title.
    t.CaracTitulo = CaracteristicaRetorno(c);
    return true;
}

QString RIDOzBancoPine::EspecieRetornoPine(int codigo)
{
    switch (codigo) {
    case 1: return QStringLiteral("DM");
    case 2: return QStringLiteral("NP");
    case 3: return QStringLiteral("CH");
    case 4: return QStringLiteral("LC");
    case 5: return QStringLiteral("RE");
    case 8: return QStringLiteral("AS");
    case 12: return QStringLiteral("DS");
    case 31: return QStringLiteral("CD");
    // Codes not listed above, including the 0 of a blank field, are read as "OU".
    default: return QStringLiteral("OU");
    }
}

QString RIDOzBancoPine::EspecieRetorno(int codigo, const QString &) const { return EspecieRetornoPine(codigo); }

void RIDOzBancoPine::LerMotivos(const QString &linha, int ocorrencia, RIDOzTitulo &t) const
{
    // Reasons are read for these three occurrences only; for others the same columns are not
    // interpreted as reasons.
    if (ocorrencia != 3 && ocorrencia != 15 && ocorrencia != 16) return;
    // Five codes of two digits, at indexes 377, 379, 381, 383 and 385. A blank or zero code is
    // skipped without ending the search, so a later one is still found.
    for (int p = 377; p < 387; p += 2) {
        const int motivo = LeituraRetorno::Inteiro(QStringView(linha).mid(p, 2));
        if (motivo <= 0) continue;
        // The code and its text are added together, so the same index in both lists belongs to the
        // same reason. The text depends on the title's occurrence type, which must already be set.
        t.MotivoRejeicaoComando.append(linha.mid(p, 2));
        t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
    }
}

const QList<CampoRetorno> &RIDOzBancoPine::CamposRetornoPine()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Start columns count from 1, unlike the indexes used with `mid`: the paid amount at 254 is
    // index 253.
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {83, 3, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {153, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        // The bank's paid field already holds the interest it repeats at 267: what was received is
        // that field alone, the interest kept apart.
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorPago = v.valor; t.ValorRecebido = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
    };
    return campos;
}

void RIDOzBancoPine::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    // An unreadable bank number becomes -1 and is not taken for a real bank. An empty file has an
    // empty header and is refused here as well.
    if (!leitura.BancosAceitos.contains(LeituraRetorno::Inteiro(QStringView(header).mid(76, 3), -1)))
        throw Exception(leitura.Boleto().NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + NomeRetorno());
    QString primeiro;
    // Stops at the first title line and does not look at the header or the last line. With none
    // found, the inscription stays empty.
    for (int i = 1; i + 1 < linhas.size() && primeiro.isEmpty(); ++i)
        if (linhas[i].startsWith(u'1')) primeiro = linhas[i];
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.Nome = header.mid(46, 30).trimmed();
    ca.CodigoCedente = CodigoCedenteArquivo(header, primeiro);
    leitura.NumeroArquivo = NumeroArquivoRetorno(header);
    leitura.DataArquivo = leitura.DataDDMMAA(QStringView(header).mid(94, 6));
    // The beneficiary's inscription of the first title line, checked before any title is handed over.
    const bool pessoa = primeiro.mid(1, 2) == QLatin1String("01");
    ca.TipoInscricao = pessoa ? pFisica : pJuridica;
    // The CPF is the last 11 of the 14 columns a CNPJ fills, so it starts three positions later.
    ca.CNPJCPF = primeiro.isEmpty() ? QString() : pessoa ? primeiro.mid(6, 11) : primeiro.mid(3, 14);
    ConferirCedenteArquivo(ca, leitura);

    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'1'); }, [&](RIDOzTitulo &t, const QString &linha) {
        // A line too short to have column 108 is treated as having a blank there, which avoids
        // reading past its end.
        if (!LerCaracteristica(linha.size() > 107 ? linha[107] : QChar(u' '), t)) {
            leitura.Avisar(leitura.LinhaAtual, QStringLiteral("característica \"%1\" do título inválida, linha ignorada").arg(linha.mid(107, 1)));
            // The title discarded is the one `t` refers to, so nothing may use `t` after this
            // call.
            leitura.DescartarUltimoTitulo();
            return;
        }
        const QStringView v(linha);
        LerCampos(CamposRetorno(), linha, t, leitura);
        LerNossoNumero(linha, t, leitura);
        const int ocorrencia = CodigoOcorrencia(linha);
        // Has to run before LerMotivos, which looks up the texts by the occurrence type set here.
        DefinirOcorrenciaLida(*this, ocorrencia, t, leitura);
        // A due date with day "00", or one that is blank or zero, is not converted and the title
        // keeps what it had. The credit date below follows the same rule.
        if (v.mid(146, 2) != u"00" && LeituraRetorno::Inteiro(v.mid(146, 6)) != 0) t.setVencimento(leitura.DataDDMMAA(v.mid(146, 6)));
        t.EspecieDoc = EspecieRetorno(LeituraRetorno::Inteiro(v.mid(173, 2)), t.EspecieDoc);
        if (v.mid(385, 2) != u"00" && LeituraRetorno::Inteiro(v.mid(385, 6)) != 0) t.DataCredito = leitura.DataDDMMAA(v.mid(385, 6));
        LerMotivos(linha, ocorrencia, t);
    });
    if (leitura.TotalTitulos() == 0) leitura.Avisar(linhas.size(), QStringLiteral("arquivo sem títulos"));
}

void RegistrarBancoPine()
{
    RegistrarBanco(cobBancoPine, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoPine>(b); });
}
