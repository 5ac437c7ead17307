/*
 * Describes Safra's slips numbered under 237 as one shared, read-only declaration and reads the
 * CNAB 400 files that come back. The declaration holds the profile, the check-digit rule, the free
 * field, the code table and the record layouts, each layout being a list of fields with a callback
 * that takes its value from the beneficiary, the title or the running remittance. It is built
 * once, on first use, and handed to the base class by each instance. The reader goes the other
 * way: it checks the header, fills in the beneficiary found in the file, validates it, and then
 * fills one title per detail line.
 */
#include "banking/banks/bancosafrabradesco.h"

#include "banking/banks/bancosafra.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

QString ddmmaaSafrabradesco(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
// A date that is not later than the default TDateTime is written as six zeros, so optional dates
// (discount, fine) can go through here while due date and document date use the plain form.
QString ddmmaaSeSafrabradesco(TDateTime d) { return d > TDateTime() ? ddmmaaSafrabradesco(d) : QStringLiteral("000000"); }
// The two-digit year of the document date, "24" for 2024. It enters the check digit, the free
// field and the printed number, so changing DataDocumento on an issued title changes all three.
QString anoSafrabradesco(const RIDOzTitulo &t) { return t.DataDocumento.toString(QStringLiteral("yy")); }
QString codigo14Safrabradesco(C c) { return c.cedente.CodigoCedente; }
CampoRegistro remessa3Safrabradesco(int inicio)
{
    // Header and detail both take the number from here at position 392, so the two always agree.
    // Only three positions are reserved: 999 is the highest number that fits.
    return Numerico(inicio, 3, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.execucao.NumeroRemessa); }, true);
}
// The value is asked for while the record is being composed, so records have to be composed in the
// order in which they stand in the file. The header does not use it: its sequence is the fixed
// 000001.
CampoRegistro sequenciaSafrabradesco() { return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true); }
// A payer that is neither an individual nor a company gets "03" instead of an error.
QString inscricaoPagadorSafrabradesco(C c)
{
    return c.titulo->Sacado().Pessoa == pFisica ? QStringLiteral("01") : c.titulo->Sacado().Pessoa == pJuridica ? QStringLiteral("02") : QStringLiteral("03");
}

RegistroCnab cabecalho400Safrabradesco()
{
    RegistroCnab r{QStringLiteral("Safra/Bradesco 400: header"), 400, true, {}, {}};
    // Positions count from 1 and each field starts where the one before ends, up to 400. When a
    // width changes, the starts after it must move too; here 101 + 291 = 392 leads straight to the
    // remittance number.
    r.campos = {
        Fixo(1, 19, QStringLiteral("01REMESSA01COBRANCA")), Brancos(20, 7),
        Numerico(27, 14, QStringLiteral("código do cedente"), codigo14Safrabradesco, true),
        Brancos(41, 6),
        Texto(47, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("422")),
        Texto(80, 11, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("BANCO SAFRA"); }),
        Brancos(91, 4),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaSafrabradesco(c.execucao.Agora()); }),
        Brancos(101, 291), remessa3Safrabradesco(392), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

RegistroCnab detalhe400Safrabradesco()
{
    RegistroCnab r{QStringLiteral("Safra/Bradesco 400: detalhe"), 400, true, {}, {}};
    // Both bank numbers appear in the record: 237 at position 140 and 422 at 389. The fields cover
    // positions 1 to 400 without gaps, so a new field has to take its room from a neighbouring
    // blank or zero filler.
    r.campos = {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 2, QStringLiteral("inscrição"), inscricaoPagadorSafrabradesco),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(18, 14, QStringLiteral("código do cedente"), codigo14Safrabradesco, true),
        Brancos(32, 31),
        Numerico(63, 9, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, true),
        Brancos(72, 30), Fixo(102, 3, QStringLiteral("000")), Brancos(105, 1),
        Numerico(106, 2, QStringLiteral("dias de protesto"), [](C c) {
            // Days of protest are sent only when the second instruction is 10 and the protest date
            // falls after the due date; otherwise the text is empty. Due on 10 March with protest
            // on 15 March gives "5".
            const RIDOzTitulo &t = *c.titulo;
            if (t.Instrucao2.trimmed().compare(QLatin1String("10"), Qt::CaseInsensitive) != 0) return QString();
            return t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento() ? QString::number(DiasEntre(t.Vencimento(), t.DataProtesto())) : QString(); }, true),
        Texto(108, 1, QStringLiteral("tipo do título"), [](C c) { return c.titulo->CaracTitulo == tcVinculada ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(109, 2, QStringLiteral("movimento"), [](C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
        Texto(111, 10, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaSafrabradesco(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 3, QStringLiteral("237")),
        CampoRegistro{143, 5, FormatoCampo::ZerosDireita, QStringLiteral("agência"), [](C c) { return c.cedente.Agencia() + c.cedente.AgenciaDigito; }, {}, true},
        Texto(148, 2, QStringLiteral("espécie"), [](C c) {
            // The lookup ignores case, so "dm" gives "01". A species outside the table is written
            // just as it was typed, which lets a title carry the bank's own code directly.
            static const QHash<QString, QString> m = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"RC", "05"}, {"DS", "09"}};
            return m.value(c.titulo->EspecieDoc.toUpper(), c.titulo->EspecieDoc); }),
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaSafrabradesco(c.titulo->DataDocumento); }),
        Numerico(157, 2, QStringLiteral("instrução 1"), [](C c) { return c.titulo->Instrucao1.trimmed(); }),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](C c) { return c.titulo->Instrucao2.trimmed(); }),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) { return ddmmaaSeSafrabradesco(c.titulo->DataDesconto); }),
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Zeros(193, 13),
        Texto(206, 6, QStringLiteral("data da multa"), [](C c) { return ddmmaaSeSafrabradesco(c.titulo->DataMulta); }),
        Numerico(212, 4, QStringLiteral("multa"), [](C c) { return PercentualX100(c.titulo->PercentualMulta); }, true),
        // Three positions: an abatement above R$ 9,99 is refused instead of cut.
        Numerico(216, 3, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(219, 2, QStringLiteral("inscrição do pagador"), inscricaoPagadorSafrabradesco),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado().Logradouro + u' ' + c.titulo->Sacado().Numero; }),
        Texto(315, 10, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        Brancos(325, 2),
        CampoRegistro{327, 8, FormatoCampo::ZerosDireita, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, {}, false},
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 30, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Brancos(382, 7), Fixo(389, 3, QStringLiteral("422")), remessa3Safrabradesco(392), sequenciaSafrabradesco(),
    };
    return r;
}


std::shared_ptr<const DeclaracaoBanco> montarDeclaracaoSafrabradesco()
{
    auto d = std::make_shared<DeclaracaoBanco>();
    // The profile combines 237 as the bank's number with 422 as correspondent. LerRetorno400
    // compares the header of a return with the correspondent, and takes its agency and account
    // widths from here as well.
    PerfilBanco &p = d->perfil;
    p.Classe = QStringLiteral("RIDOzBancoSafraBradesco");
    p.Numero = 237;
    p.Digito = 2;
    p.Nome = QStringLiteral("Banco Safra");
    p.NumeroCorrespondente = 422;
    p.TamanhoMaximoNossoNum = 9;
    p.TamanhoAgencia = 4;
    p.TamanhoConta = 7;
    p.TamanhoCarteira = 2;

    // Weights run from 2 to 7. Remainder 1 gives the letter P, so the check digit must be kept as
    // text and never converted to a number.
    RegraDigito r;
    r.inicial = 2;
    r.final = 7;
    r.porResto = {{0, QStringLiteral("0")}, {1, QStringLiteral("P")}};
    d->digitoNossoNumero = r;
    // The digit covers more than the number itself: wallet 09, year 24 and number 000000123 are
    // computed as "0924000000123".
    d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->Carteira() + anoSafrabradesco(*t) + t->NossoNumero(); };
    // Adds up to 25 positions: agency 4, wallet 2, year 2, number 9, account 7 and a final zero.
    // Wallet and number are not padded here, so they must already have their full width. A longer
    // account keeps its last 7 digits.
    d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        const RIDOzCedente &c = b.Cedente();
        return OnlyNumber(c.Agencia()).rightJustified(4, u'0') + t->Carteira() + anoSafrabradesco(*t) + t->NossoNumero() +
               OnlyNumber(c.Conta()).right(7).rightJustified(7, u'0') + u'0';
    };
    // Printed form, for example "09/24 000000123-P": the same wallet, year and number that the
    // digit is computed from.
    d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return t->Carteira() + u'/' + anoSafrabradesco(*t) + u' ' + t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
    });
    d->tabela = TabelaCodigos::Embutida(QStringLiteral("safrabradesco"));

    // The trailer comes from RIDOzBancoSafra, so a change to it there also changes the files
    // written here.
    d->layouts.append(LayoutEscrito(c400, {detalhe400Safrabradesco()}, {cabecalho400Safrabradesco()},
                                    {RIDOzBancoSafra::Trailer400(QStringLiteral("Safra/Bradesco 400: trailer"))}));
    return d;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoSafrabradesco()
{
    // The local static is initialised once even when several threads arrive together. Instances
    // share the result, which is why it is const and may hold nothing that belongs to one
    // beneficiary.
    static const std::shared_ptr<const DeclaracaoBanco> d = montarDeclaracaoSafrabradesco();
    return d;
}

}  // namespace

void RegistrarBancoSafraBradesco()
{
    RegistrarBanco(cobSafraBradesco, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoSafraBradesco>(b); });
}

RIDOzBancoSafraBradesco::RIDOzBancoSafraBradesco(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoSafrabradesco()) {}

QString RIDOzBancoSafraBradesco::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // The text depends on the occurrence as well as on the motive code, so the occurrence of a
    // title must be known before this is called.
    return DescricaoMotivo(Tabela(), tipo, codigo, 3);
}

void RIDOzBancoSafraBradesco::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0), primeiro = linhas.value(1);
    // The columns of mid() count from 0, so 76 is position 77 of the layout. The number expected
    // there is the correspondent's, 422, not the 237 of the slip.
    if (LeituraRetorno::Inteiro(header.mid(76, 3), -1) != NumeroCorrespondente())
        throw Exception(leitura.Boleto().NomeArqRetorno + QStringLiteral(" não é um arquivo de retorno do ") + NomeNasMensagens());
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    // Agency, account and account digit are slices of this same 14-character code. The agency
    // digit is not read from the file and comes from the configured beneficiary.
    ca.CodigoCedente = header.mid(26, 14).trimmed();
    ca.Nome = header.mid(46, 30).trimmed();
    ca.Agencia = header.mid(26, Perfil().TamanhoAgencia).trimmed();
    ca.Conta = header.mid(31, Perfil().TamanhoConta).trimmed();
    ca.ContaDigito = header.mid(39, 1).trimmed();
    ca.AgenciaDigito = Cedente().AgenciaDigito;
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(391, 3));
    // A header date of zeros or blanks leaves DataArquivo untouched.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    // The registration fills 14 positions aligned to the right: a CPF is its last 11, so reading
    // starts three columns later. Any type other than 1 is taken as a company.
    const bool pessoa = LeituraRetorno::Inteiro(primeiro.mid(1, 2)) == 1;
    ca.TipoInscricao = pessoa ? pFisica : pJuridica;
    ca.CNPJCPF = pessoa ? primeiro.mid(6, 11) : primeiro.mid(3, 14);
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, QString());
    // The configured code is padded to 14 with zeros before comparing, because the file has it
    // that way: "123456" must match "00000000123456". The check is skipped when the beneficiary is
    // to be taken from the file.
    if (!Boleto().LeCedenteRetorno && ca.CodigoCedente != FormatarCampo(Cedente().CodigoCedente, 14, FormatoCampo::Zeros))
        throw Exception(QStringLiteral("Código da Empresa do arquivo inválido."));

    static const QList<CampoRetorno> campos = RIDOzBancoSafra::CamposRetorno400(false);
    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'1'); }, [&](RIDOzTitulo &t, const QString &linha) {
        LerCampos(campos, linha, t, leitura);
        // The occurrence has to be set before the motive below, whose description is looked up by
        // OcorrenciaOriginal.Tipo.
        DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2)), t, leitura);
        // The motive is tested as a number but stored as text: "007" is kept with its zeros, and
        // "000" adds nothing to either list.
        const int motivo = LeituraRetorno::Inteiro(linha.mid(104, 3));
        if (motivo > 0) {
            t.MotivoRejeicaoComando.append(linha.mid(104, 3));
            t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
        }
    });
}
