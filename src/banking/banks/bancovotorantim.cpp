/*
 * Holds bank 655 as one shared declaration plus the rules that need code. The declaration builds
 * the barcode field, the printed fields and the CNAB 400 remittance records; the class adds the
 * return reader and turns CNAB 240 away with one message in three methods. Barcode and printed
 * nosso número both go through NossoNumeroNove, so a number that is too long fails in either
 * place. LerRetorno400 checks the header's bank, then the beneficiary, and only then hands the
 * lines to LerDetalhes400, which calls back with a title and its line.
 */
#include "banking/banks/bancovotorantim.h"

#include "banking/banks/bancopine.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

const QString kSem240Votorantim = QStringLiteral("CNAB 240 não implementado.");

// The cast holds because this declaration is passed on by RIDOzBancoVotorantim's constructor, so
// the bank that reaches these lambdas is of that class.
const RIDOzBancoVotorantim &votorantim(const RIDOzBancoClass &b) { return static_cast<const RIDOzBancoVotorantim &>(b); }

// An unset date gives six zeros instead of blanks; 5 March 2024 gives "050324".
QString ddmmaaVotorantim(TDateTime d) { return d > TDateTime() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }

// A person or company of no kind has no code, and the title is refused.
RIDOzPessoa pessoaVotorantim(C c, RIDOzPessoa p, const QString &quem)
{
    if (p == pNenhum) throw RecusaTitulo(c, QStringLiteral("o tipo de inscrição do %1 não foi informado").arg(quem));
    return p;
}

CampoRegistro centavosVotorantim(int inicio, const QString &nome, Currency (*f)(const RIDOzTitulo &))
{
    return Numerico(inicio, 13, nome, [f](C c) { return TextoCentavos(f(*c.titulo)); }, true);
}

std::shared_ptr<const DeclaracaoBanco> declaracaoVotorantim()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoVotorantim");
        p.Numero = 655;
        p.Digito = 6;
        p.Nome = QStringLiteral("Banco Votorantim");
        p.TamanhoAgencia = 5;
        p.TamanhoConta = 10;
        p.TamanhoCarteira = 1;
        p.TamanhoMaximoNossoNum = 10;
        p.LayoutVersaoArquivo = 87;
        p.LayoutVersaoLote = 45;
        RegraDigito r;
        r.porResto = {{0, QStringLiteral("1")}, {1, QStringLiteral("0")}};
        d->digitoNossoNumero = r;
        // The check digit is computed over the nosso número alone, without agency, account or
        // carteira.
        d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->NossoNumero(); };
        // An agreement code longer than ten digits makes the field longer than 25, and the barcode is refused.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // Ten digits of convênio, "500", "0", nine of nosso número and "00" make 25. Convênio
            // 12345 with nosso número 67 gives "0000012345", "500", "0", "000000067", "00".
            return b.Cedente().Convenio.trimmed().rightJustified(10, u'0') + QStringLiteral("500") + u'0' + votorantim(b).NossoNumeroNove(*t) +
                   QStringLiteral("00");
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return votorantim(b).NossoNumeroNove(*t);
        });
        // Agency 12 with account "0000123456" and digit 7 prints as "00012 / 001234567". Going
        // through a number drops the account's filling zeros before it is filled again to eight.
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            // The account as held is zero-filled to ten: its number in eight, a longer one whole.
            return FormatarCampo(c.Agencia().right(5), 5, FormatoCampo::Zeros) + QStringLiteral(" / ") +
                   QString::number(OnlyNumber(c.Conta()).toLongLong()).rightJustified(8, u'0') + FormatarCampo(c.ContaDigito, 1, FormatoCampo::Zeros);
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("votorantim"));

        // The header's sequence is the literal "000001"; the details take theirs from
        // ProximaLinha. The fields follow one another without a gap from 1 to 400, so a changed
        // width has to be made up in a neighbour.
        const RegistroCnab cabecalho{QStringLiteral("Votorantim 400: header"), 400, true, {
            Fixo(1, 11, QStringLiteral("01REMESSA01")), Fixo(12, 15, QStringLiteral("COBRANCA       ")), Brancos(27, 20),
            Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
            Fixo(77, 3, QStringLiteral("655")), Fixo(80, 20, QStringLiteral("BANCO VOTORANTIM S/A")),
            Texto(100, 6, QStringLiteral("data"), [](C c) { return ddmmaaVotorantim(c.execucao.Agora()); }),
            Brancos(106, 284), Fixo(390, 2, QStringLiteral("CL")),
            Numerico(392, 3, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.execucao.NumeroRemessa); }, true),
            Fixo(395, 6, QStringLiteral("000001")),
        }, {}};
        // Some data goes out twice: the document number at 38 in 25 positions and at 78 as a
        // ten-digit number, the due date at 88 and at 369. Acceptance is "N" only for atNao, so
        // other values count as accepted.
        const RegistroCnab detalhe{QStringLiteral("Votorantim 400: detalhe tipo 1"), 400, false, {
            Fixo(1, 1, QStringLiteral("1")),
            Texto(2, 2, QStringLiteral("inscrição do beneficiário"), [](C c) {
                // pNenhum has thrown by now, so "02" covers the kinds left besides pFisica. The
                // payer's field below tells three apart and gives "03" to the rest.
                return pessoaVotorantim(c, c.cedente.TipoInscricao(), QStringLiteral("beneficiário")) == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
            Numerico(4, 14, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
            Fixo(18, 2, QStringLiteral("00")),
            Numerico(20, 10, QStringLiteral("convênio"), [](C c) { return c.cedente.Convenio.trimmed(); }, true),
            Brancos(30, 8),
            CampoRegistro{38, 25, FormatoCampo::Direita, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }, {}, true},
            Numerico(63, 10, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, true),
            Numerico(73, 3, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira(); }, true),
            Texto(76, 2, QStringLiteral("comando"), [](C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
            Numerico(78, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }, true),
            Texto(88, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaVotorantim(c.titulo->Vencimento()); }),
            centavosVotorantim(94, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
            Numerico(107, 3, QStringLiteral("banco"), [](C c) { return QString::number(c.banco.Numero()); }, true),
            Numerico(110, 5, QStringLiteral("agência"), [](C c) { return c.cedente.Agencia().right(5); }, true),
            Texto(115, 2, QStringLiteral("espécie"), [](C c) {
                // achou tells a kind missing from the table, which goes out as "01", from one that
                // is found.
                bool achou = false;
                const QString codigo = c.banco.Declaracao().tabela->Especie(c400, c.titulo->EspecieDoc.trimmed(), &achou);
                return achou ? codigo : QStringLiteral("01"); }),
            Texto(117, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atNao ? QStringLiteral("N") : QStringLiteral("A"); }),
            Texto(118, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaVotorantim(c.titulo->DataDocumento); }),
            Numerico(124, 2, QStringLiteral("instrução 1"), [](C c) { return c.titulo->Instrucao1.trimmed(); }, true),
            Numerico(126, 2, QStringLiteral("instrução 2"), [](C c) { return c.titulo->Instrucao2.trimmed(); }, true),
            Brancos(128, 10),
            centavosVotorantim(138, QStringLiteral("juros"), [](const RIDOzTitulo &t) { return t.ValorMoraJuros; }),
            Texto(151, 6, QStringLiteral("data do desconto"), [](C c) { return ddmmaaVotorantim(c.titulo->DataDesconto); }),
            centavosVotorantim(157, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
            centavosVotorantim(170, QStringLiteral("IOF"), [](const RIDOzTitulo &t) { return t.ValorIOF; }),
            centavosVotorantim(183, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; }),
            Texto(196, 2, QStringLiteral("inscrição do pagador"), [](C c) {
                const RIDOzPessoa p = pessoaVotorantim(c, c.titulo->Sacado().Pessoa, QStringLiteral("pagador"));
                return p == pFisica ? QStringLiteral("01") : p == pJuridica ? QStringLiteral("02") : QStringLiteral("03"); }),
            Numerico(198, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
            Texto(212, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
            Texto(252, 37, QStringLiteral("endereço"), [](C c) {
                const RIDOzSacado &s = c.titulo->Sacado();
                // Street and number only; the complement is not part of this field. The space
                // stays even when the number is empty.
                return s.Logradouro.trimmed() + u' ' + s.Numero.trimmed(); }),
            Brancos(289, 3),
            Texto(292, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
            // The CEP's digits: "13010-050" kept as typed would lose its last digit to the hyphen.
            Numerico(304, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
            Texto(312, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
            Texto(327, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
            Texto(329, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
            Texto(369, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaVotorantim(c.titulo->Vencimento()); }),
            Numerico(375, 2, QStringLiteral("dias de protesto"), [](C c) { return QString::number(c.titulo->DiasDeProtesto()); }, true),
            Fixo(377, 1, QStringLiteral("0")), Brancos(378, 17),
            Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
        }, {}};
        // The lists are given as details, headers, trailers, which is not their order in the file.
        d->layouts.append(LayoutEscrito(c400, {detalhe}, {cabecalho}, {RIDOzBancoPine::Trailer400(QStringLiteral("Votorantim 400: trailer"))}));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoVotorantim::RIDOzBancoVotorantim(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoVotorantim()) {}

// Reads the digits as a number, so leading zeros do not count: "0000000123" gives "000000123",
// while "1234567890" has ten significant digits and is refused. The profile allows a nosso número
// of ten, one more than the barcode holds, hence the check. An empty number gives nine zeros.
QString RIDOzBancoVotorantim::NossoNumeroNove(const RIDOzTitulo &t) const
{
    const QString n = QString::number(OnlyNumber(t.NossoNumero()).toLongLong());
    if (n.size() > 9)
        throw ERegistroCnab(QStringLiteral("%1: o nosso número %2 não cabe nas 9 posições do código de barras do banco %3")
                                .arg(IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t)), t.NossoNumero(), NomeNasMensagens()));
    return n.rightJustified(9, u'0');
}

QString RIDOzBancoVotorantim::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return DescricaoMotivo(Tabela(), tipo, codigo, 3);
}

QString RIDOzBancoVotorantim::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    const QString c = codigo.trimmed();
    // Without this test a code such as "A3" would turn into 0 and be looked up as that reason. It
    // gets an empty description instead.
    if (c.isEmpty() || OnlyNumber(c) != c) return QString();
    return CodMotivoRejeicaoToDescricao(tipo, c.toInt());
}

QString RIDOzBancoVotorantim::GerarRegistroHeader240(int, ExecucaoRemessa &) const { throw Exception(kSem240Votorantim); }

// Reports the refusal as text, where the two methods around it throw; an empty text means the
// layout is not refused here.
QString RIDOzBancoVotorantim::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const { return layout == c240 ? kSem240Votorantim : QString(); }

void RIDOzBancoVotorantim::LerRetorno240(LeituraRetorno &) const { throw Exception(kSem240Votorantim); }

void RIDOzBancoVotorantim::LerRetorno400(LeituraRetorno &leitura) const
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Positions count from 1, as in the remittance, while the mid calls below count from 0:
    // mid(62, 10) is the nosso número at 63. The table is static, so its lambdas work only on
    // their arguments.
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Aparado, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {99, 2, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Aparado, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {153, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrasDespesas = v.valor; }},
        {215, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorPago = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {280, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrosCreditos = v.valor; }},
    };
    const LinhasRetorno &linhas = leitura.Linhas();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    // The bank number is looked up in the list of accepted banks, not compared with Numero(). The
    // fallback of -1 keeps an unreadable number from passing as a bank's.
    if (!leitura.BancosAceitos.contains(LeituraRetorno::Inteiro(QStringView(header).mid(76, 3), -1)))
        throw Exception(leitura.Boleto().NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + NomeNasMensagens());
    QString primeiro;
    // The beneficiary's document is taken from the first type 1 line, not from the header. The
    // last line is left out of the search, and a file without details leaves primeiro empty.
    for (int i = 1; i + 1 < linhas.size() && primeiro.isEmpty(); ++i)
        if (linhas[i].startsWith(u'1')) primeiro = linhas[i];
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.CodigoCedente = header.mid(26, 10).trimmed();
    ca.TipoInscricao = LeituraRetorno::Inteiro(QStringView(primeiro).mid(1, 2)) == 1 ? pFisica : pJuridica;
    ca.CNPJCPF = primeiro.mid(3, 14).trimmed();
    leitura.DataArquivo = leitura.DataDDMMAA(QStringView(header).mid(99, 6));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(QStringView(header).mid(394, 6));
    // The file's beneficiary against the configured one, before any title is handed over.
    const RIDOzBoleto &b = Boleto();
    // With no detail line there is no document to compare, so the check is skipped. Agency and
    // account go in empty because this reader does not take them from the file.
    if (!ca.CNPJCPF.isEmpty()) ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);
    // A configured code of 12345 is compared as "0000012345", the form it has in the header's ten
    // positions.
    if (!b.LeCedenteRetorno && ca.CodigoCedente != FormatarCampo(b.Cedente().CodigoCedente.trimmed(), 10, FormatoCampo::Zeros))
        throw Exception(QStringLiteral("Código do Cedente do arquivo inválido ") + ca.CodigoCedente);

    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'1'); }, [&](RIDOzTitulo &t, const QString &linha) {
        const QStringView v(linha);
        LerCampos(campos, linha, t, leitura);
        t.setNossoNumeroComLargura(linha.mid(62, 10), Perfil().TamanhoMaximoNossoNum);
        const int ocorrencia = LeituraRetorno::Inteiro(v.mid(100, 2));
        // Comes before the reasons are read, since their descriptions are looked up by the title's
        // occurrence type.
        DefinirOcorrenciaLida(*this, ocorrencia, t, leitura);
        // A day of "00" or an all-zero date leaves the due date as it was, so "000000" is not
        // parsed as a date.
        if (v.mid(146, 2) != u"00" && LeituraRetorno::Inteiro(v.mid(146, 6)) != 0) t.setVencimento(leitura.DataDDMMAA(v.mid(146, 6)));
        switch (LeituraRetorno::Inteiro(v.mid(173, 2), -1)) {
        case 1: t.EspecieDoc = QStringLiteral("DM"); break;
        case 8: t.EspecieDoc = QStringLiteral("DS"); break;
        case 31: t.EspecieDoc = QStringLiteral("CC"); break;
        // A kind outside the three codes above is kept as its two characters from the file.
        default: t.EspecieDoc = linha.mid(173, 2);
        }
        if (v.mid(295, 2) != u"00" && LeituraRetorno::Inteiro(v.mid(295, 6)) != 0) t.DataCredito = leitura.DataDDMMAA(v.mid(295, 6));
        // Reasons are read for occurrences 3 and 16 only; other titles end here.
        if (ocorrencia != 3 && ocorrencia != 16) return;
        // Four pairs, at positions 367 to 374. Code and description are appended together, so an
        // index points to the same reason in both lists, even when the description is empty.
        for (int p = 366; p < 374; p += 2) {
            const QString motivo = linha.mid(p, 2);
            if (motivo == QLatin1String("00") || motivo.trimmed().isEmpty()) continue;
            t.MotivoRejeicaoComando.append(motivo);
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
        }
    });
    if (leitura.TotalTitulos() == 0) leitura.Avisar(linhas.size(), QStringLiteral("arquivo sem títulos"));
}

void RegistrarBancoVotorantim()
{
    RegistrarBanco(cobBancoVotorantim, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoVotorantim>(b); });
}
