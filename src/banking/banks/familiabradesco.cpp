/*
 * Declares the records, digit rule and printed texts of banks that charge in Bradesco's manner,
 * starting from Bradesco's own pieces and replacing the fields that differ, and reads their CNAB
 * 400 returns. The Declarar functions fill a declaration with lambdas that receive the bank and
 * the title at each call, so the declaration itself holds no title. On reading, LerRetorno400
 * checks the header and the first detail before LerTitulos400 turns each line starting with "1"
 * into a title; a line that fails is dropped with a note. Motives described once are shared
 * between equal lines through the LeituraRetorno.
 */
#include "banking/banks/familiabradesco.h"

#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

bool soDigitosFamilia(QStringView s) { return VIRaUtil::StrIsNumber(s); }

// A motive read as a number: blanks are no motive (0).
bool motivoZeroFamilia(QStringView codigo)
{
    // The digits are checked first because toInt() also gives 0 for a text that is not a number:
    // without the check "A1" would pass as no motive.
    const QStringView c = codigo.trimmed();
    return c.isEmpty() || (soDigitosFamilia(c) && c.toInt() == 0);
}

// Gives the four characters of the two instructions. A protest date after the due date wins over
// the "31" command, and that wins over the title's own instructions. Five days give "0605";
// without date or command, the instructions "6" and "" give "0600".
QString protestoFamilia(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    const auto dois = [](const QString &s) { return s.trimmed().rightJustified(2, u'0'); };
    if (t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento()) {
        const int dias = DiasEntre(t.Vencimento(), t.DataProtesto());
        // The days have two positions: 100 would make the text five characters long and push what
        // follows, so the title is refused by name.
        if (dias > 99)
            throw ERegistroCnab(QStringLiteral("%1: o prazo de protesto de %2 dias não cabe nas 2 posições da instrução")
                                    .arg(IdentificarTitulo(&t, b.Boleto().ListadeBoletos().IndexOf(&t))).arg(dias));
        return QStringLiteral("06") + QString::number(dias).rightJustified(2, u'0');
    }
    if (b.TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo) == QLatin1String("31")) return QStringLiteral("9999");
    return dois(t.Instrucao1) + dois(t.Instrucao2);
}

QList<CampoRetorno> camposRetorno400Familia()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Beyond the fields of CamposValores400 this list reads the text at 38, the collection cost at
    // 176, the other expenses at 189 and the credit date at 296. It is complete in itself: joining
    // both lists would read the shared positions twice.
    return {
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {147, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {153, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrasDespesas = v.valor; }},
        {215, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {280, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrosCreditos = v.valor; }},
        {296, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
}

}  // namespace

RIDOzBancoFamiliaBradesco::RIDOzBancoFamiliaBradesco(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao)
    : RIDOzBancoClass(owner, std::move(declaracao))
{
}

void RIDOzBancoFamiliaBradesco::DeclararQuadro(DeclaracaoBanco &d)
{
    d.digitoNossoNumero = RIDOzBancoBradesco::RegraDigitoBradesco();
    // These functions take the title by reference, so a caller has to pass one: a null pointer
    // would be dereferenced.
    d.campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) { return RIDOzBancoBradesco::CampoLivreBradesco(b, *t); };
    d.provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return RIDOzBancoBradesco::CampoNossoNumeroBradesco(b, *t);
    });
}

void RIDOzBancoFamiliaBradesco::DeclararQuadroOnze(DeclaracaoBanco &d, QuadroOnze quadro)
{
    // `quadro` ends with this call while the lambdas live on in the declaration, so they capture
    // copies of its parts and not the parameter.
    const ProvedorTexto onze = quadro.onze;
    // Without its own provider, the carteira in the free field is the title's.
    const ProvedorTexto carteira = quadro.carteira ? quadro.carteira : [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->Carteira(); };
    const QString prefixo = quadro.prefixoDigito;
    d.digitoNossoNumero = RIDOzBancoBradesco::RegraDigitoBradesco();
    // The text the check digit is computed over. Carteira "09" and the eleven "00000000123" give
    // "0900000000123"; a prefix, when there is one, takes the place of the carteira here only and
    // does not reach the free field.
    d.documentoModulo = [onze, prefixo](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return (prefixo.isEmpty() ? t->Carteira() : prefixo) + onze(b, t);
    };
    d.campoLivre = [onze, carteira](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        const QString agencia = OnlyNumber(b.Cedente().Agencia()).rightJustified(4, u'0');
        // With a carteira of 2 and a number of 11 digits this makes 4 + 2 + 11 + 7 + 1 = 25.
        // Agency "123" becomes "0123", and account "12345678" loses its leftmost digit and becomes
        // "2345678". The agency is padded but never cut, so one longer than 4 digits would
        // lengthen the field.
        return agencia + carteira(b, t) + onze(b, t) + OnlyNumber(b.Cedente().Conta()).right(7).rightJustified(7, u'0') + u'0';
    };
    // Chooses the printed form once, at declaration. With digit 5 it is "09/00000000123-5" with
    // the carteira, or "000000001235" without it.
    if (quadro.caixaComCarteira)
        d.provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [onze](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return t->Carteira() + u'/' + onze(b, t) + u'-' + b.CalcularDigitoVerificador(*t);
        });
    else
        d.provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [onze](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return onze(b, t) + b.CalcularDigitoVerificador(*t);
        });
    // Depends on the beneficiary alone, so the title is left unnamed and may be missing.
    d.provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
        const RIDOzCedente &c = b.Cedente();
        return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.Conta() + u'-' + c.ContaDigito;
    });
}

void RIDOzBancoFamiliaBradesco::DeclararInstrucoes(DeclaracaoBanco &d)
{
    d.provedores.insert(QStringLiteral("DefineEspecieDoc"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) { return EspecieDoBanco(b, *t); });
    d.provedores.insert(QStringLiteral("InstrucoesProtesto"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) { return protestoFamilia(b, *t); });
}

RegistroCnab RIDOzBancoFamiliaBradesco::Cabecalho400(const QString &nome)
{
    // The header is taken by its place in the generic list, so index 0 must remain the file
    // header. Only generic fields that touch positions 101 to 110 are replaced.
    return ComCampos(RegistrosGenericos()[0], nome, {Brancos(101, 8), Fixo(109, 2, QStringLiteral("MX"))});
}

RegistroCnab RIDOzBancoFamiliaBradesco::Detalhe400(const QString &nome)
{
    // Starts from Bradesco's detail; ComCampos drops the fields these positions touch and keeps
    // the rest, so a change to Bradesco's record outside them reaches these banks too.
    return ComCampos(RIDOzBancoBradesco::Detalhe400(), nome, {
        Brancos(2, 19),
        Texto(37, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            // Empty parts still bring their blank, and the address complement is not among them.
            // District, city and state share these 40 positions with the street;
            // PagadorSeparado400 offers them in fields of their own.
            return QStringList{s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF}.join(u' '); }),
        Brancos(315, 12),
    });
}

RegistroCnab RIDOzBancoFamiliaBradesco::Mensagem400(const QString &nome, bool zerados)
{
    // The filler covers 322 to 359 and the blanks 360 to 366, leaving no gap between them.
    // `zerados` changes only the first stretch.
    return ComCampos(RIDOzBancoBradesco::Mensagem400(), nome, {
        zerados ? Zeros(322, 38) : Brancos(322, 38), Brancos(360, 7),
        Texto(382, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
    });
}

QString RIDOzBancoFamiliaBradesco::EspecieDoBanco(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    return EspecieDoBanco(b, t.EspecieDoc);
}

// The CNAB 400 column of the table is used whatever file is being written. A text the table does
// not know comes back unchanged, so a title that already holds the bank's code passes through.
QString RIDOzBancoFamiliaBradesco::EspecieDoBanco(const RIDOzBancoClass &b, const QString &especie)
{
    bool achou = false;
    const QString codigo = b.Declaracao().tabela ? b.Declaracao().tabela->Especie(c400, especie, &achou) : QString();
    return achou ? codigo : especie;
}

QList<CampoRegistro> RIDOzBancoFamiliaBradesco::PagadorSeparado400()
{
    // The three fields fill 335 to 394 and so end right before the sequence at 395.
    return {
        Texto(335, 20, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        Texto(355, 38, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(393, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
    };
}

QList<CampoRegistro> RIDOzBancoFamiliaBradesco::BancoLoteSegmento240()
{
    // The number comes from the bank object, so the same segment serves each bank of the family.
    // Positions 4 to 8 are batch "0001" and record type "3".
    return {Numerico(1, 3, QStringLiteral("banco"), [](C c) { return QString::number(c.banco.Numero()); }), Fixo(4, 5, QStringLiteral("00013"))};
}

RegistroCnab RIDOzBancoFamiliaBradesco::SegmentoR240(const QString &nome)
{
    // The segment R is taken by its place, so it must stay third in Bradesco's list. The new
    // fields cover 1 to 8 and 75 to 199; code and date of the fine remain Bradesco's.
    return ComCampos(RIDOzBancoBradesco::Segmentos240()[2], nome, BancoLoteSegmento240() + QList<CampoRegistro>{
        Numerico(75, 15, QStringLiteral("multa"), [](C c) {
            // The figure goes through MultaPercentual instead of using the stored value directly,
            // and is then written times 100: a rate of 2 gives "200".
            return c.titulo->PercentualMulta > Decimal() ? PercentualX100(RIDOzBancoBradesco::MultaPercentual(*c.titulo)) : QString(); }, true),
        Brancos(90, 110)});
}

const QList<CampoRetorno> &RIDOzBancoFamiliaBradesco::CamposRetorno400()
{
    // Built at the first call and shared afterwards. A bank that needs other fields has to copy
    // the list, since the reference is const.
    static const QList<CampoRetorno> c = camposRetorno400Familia();
    return c;
}

void RIDOzBancoFamiliaBradesco::ValidaNossoNumeroResponsavel(QString &nossoNumero, QString &digito, const RIDOzTitulo &t) const
{
    RIDOzBancoBradesco::NossoNumeroResponsavel(*this, nossoNumero, digito, t);
}

QString RIDOzBancoFamiliaBradesco::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return DescricaoMotivo(Tabela(), tipo, codigo);
}

// Codes with letters have no description here and give an empty text. The number alone is looked
// up, so "07" and "7" find the same motive.
QString RIDOzBancoFamiliaBradesco::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const
{
    const QStringView c = QStringView(codigo).trimmed();
    return soDigitosFamilia(c) ? CodMotivoRejeicaoToDescricao(tipo, c.toInt()) : QString();
}

QString RIDOzBancoFamiliaBradesco::CodigoEmpresaRetorno() const
{
    // LerRetorno400 compares this as text with the 20 characters of the header's company code, so
    // the width has to match and not just the number.
    return FormatarCampo(Cedente().CodigoCedente, 20, FormatoCampo::Zeros);
}

bool RIDOzBancoFamiliaBradesco::MotivoValido(const QString &codigo) const
{
    // Blank is accepted because LerTitulos400 later treats a blank first slot as "00".
    return QStringView(codigo).trimmed().isEmpty() || soDigitosFamilia(codigo);
}

// The title must already have its occurrence type, which selects the description. Both lists grow
// together, so a motive and its text share the same index.
void RIDOzBancoFamiliaBradesco::AdicionarMotivo(RIDOzTitulo &t, const QString &codigo) const
{
    t.MotivoRejeicaoComando.append(codigo);
    t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, codigo.toInt()));
}

void RIDOzBancoFamiliaBradesco::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    // The header gives only the company code and the name, so the beneficiary's document, agency
    // and account are taken from the first detail line.
    const QString header = linhas.value(0), primeiro = linhas.value(1);
    ca.CodigoCedente = header.mid(26, 20).trimmed();
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(108, 5));
    // A field of zeros means no date: it is skipped, and the date of the read keeps the value it
    // had.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    if (LeituraRetorno::Inteiro(header.mid(379, 6)) > 0) leitura.DataCreditoLanc = leitura.DataDDMMAA(header.mid(379, 6));
    const bool cpf = LeituraRetorno::Inteiro(primeiro.mid(1, 2)) == 11;
    ca.TipoInscricao = cpf ? pFisica : pJuridica;
    // The document field takes positions 4 to 17. A CNPJ fills its 14 digits; a CPF has 11, so it
    // is read from position 7 and the three filling digits before it are left out.
    ca.CNPJCPF = cpf ? primeiro.mid(6, 11) : primeiro.mid(3, 14);
    // The agency's place and width are asked of methods, counting from 1. The account starts at
    // position 30 with the profile's width, and its digit is at 37.
    ca.Agencia = primeiro.mid(PosicaoAgenciaRetorno() - 1, LarguraAgenciaRetorno()).trimmed();
    ca.AgenciaDigito = QStringLiteral("0");
    ca.Conta = primeiro.mid(29, Perfil().TamanhoConta).trimmed();
    ca.ContaDigito = primeiro.mid(36, 1).trimmed();
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, QString());
    // The company code is compared only when the beneficiary is not to be taken from the file.
    // These checks run before LerTitulos400, so a refused file leaves no titles behind.
    if (!Boleto().LeCedenteRetorno && ca.CodigoCedente != CodigoEmpresaRetorno())
        throw Exception(QStringLiteral("Código da Empresa do arquivo inválido"));

    LerTitulos400(leitura);
}

void RIDOzBancoFamiliaBradesco::LerTitulos400(LeituraRetorno &leitura) const
{
    // Each line has its own try block, so one bad line costs its title and not the rest of the
    // file.
    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'1'); }, [&](RIDOzTitulo &t, const QString &linha) {
        try {
            // Views until a value is kept: most of a line is checked, little of it stored.
            const QStringView ocorrencia = QStringView(linha).mid(108, 2);
            // Checked before toInt(), which would turn a text that is not a number into occurrence
            // 0.
            if (!soDigitosFamilia(ocorrencia))
                throw Exception(QStringLiteral("código de ocorrência \"%1\" não é um número").arg(ocorrencia));
            const int codigo = ocorrencia.toInt();
            // A line whose occurrence and motive slots are those of a line read before takes that
            // line's motives (checked and described then).
            LeituraRetorno::ChaveLinha chave;
            // The key joins the occurrence, the character at 295 and the ten characters of the
            // five motive slots, which is everything the motive texts below depend on within the
            // line.
            chave.Juntar(ocorrencia).Juntar(QStringView(linha).mid(294, 1)).Juntar(QStringView(linha).mid(318, 10));
            // The store takes the title's whole lists, so it is used only when they start empty;
            // otherwise motives from elsewhere would be handed on to other lines.
            const bool semMotivos = t.MotivoRejeicaoComando.isEmpty() && t.DescricaoMotivoRejeicaoComando.isEmpty();
            if (const auto *guardados = semMotivos ? leitura.MotivosGuardados(chave) : nullptr) {
                // The shortcut saves only the motives. Occurrence, fields, number and carteira are
                // still read from this line, so an unknown occurrence is noted for it as well.
                DefinirOcorrenciaLida(*this, codigo, t, leitura);
                LerCampos(CamposTitulo400(), linha, t, leitura);
                t.setNossoNumeroComLargura(DefineNossoNumeroRetorno(linha, leitura), leitura.TamanhoNossoNumero);
                t.setCarteira(CarteiraRetorno400(linha));
                LeituraRetorno::DarMotivos(*guardados, t);
                return;
            }
            QString motivos[5];
            int total = 0;
            // Occurrence 19 does not use these slots, so none is read or checked. All motives are
            // checked before the title is changed, so a bad one is refused before the occurrence
            // can be noted.
            for (int i = 0; i < 5 && codigo != 19; ++i) {
                const QStringView m = QStringView(linha).mid(318 + 2 * i, 2);
                // A zero or blank slot after the first is no motive: never kept, never looked up.
                if (i > 0 && (m == u"00" || m == u"  ")) {
                    // The slot is counted but its string stays null, which is how the loop further
                    // down recognises it and passes over it.
                    ++total;
                    continue;
                }
                motivos[total++] = m.toString();
                if (!MotivoValido(motivos[total - 1]))
                    throw Exception(QStringLiteral("motivo \"%1\" não é um código do banco").arg(motivos[total - 1]));
            }
            DefinirOcorrenciaLida(*this, codigo, t, leitura);
            LerCampos(CamposTitulo400(), linha, t, leitura);
            t.setNossoNumeroComLargura(DefineNossoNumeroRetorno(linha, leitura), leitura.TamanhoNossoNumero);
            t.setCarteira(CarteiraRetorno400(linha));
            // The reason is the single character at 295: "A" gives the accepted text and any other
            // character the second one.
            if (codigo == 19) {
                const QString c = linha.mid(294, 1);
                t.MotivoRejeicaoComando.append(c);
                t.DescricaoMotivoRejeicaoComando.append(c == QLatin1String("A") ? QStringLiteral("A - Aceito") : QStringLiteral("D - Desprezado"));
                if (semMotivos) leitura.GuardarMotivos(chave, t);
                return;
            }
            // The first motive is listed even as "00" for the occurrences that always carry one.
            static const QList<int> sempre = {2, 6, 9, 10, 15, 17};
            // Room for every motive at once: a list grown a motive at a time is allocated again as it grows.
            t.MotivoRejeicaoComando.reserve(t.MotivoRejeicaoComando.size() + total);
            t.DescricaoMotivoRejeicaoComando.reserve(t.DescricaoMotivoRejeicaoComando.size() + total);
            // Occurrence 6 with "00", "00" and "07" lists "00" with its text from the table,
            // passes over the second slot and adds "07". Occurrence 3 with "00" first lists it as
            // "Sem Motivo" without a lookup, since 3 is not in `sempre`.
            for (int i = 0; i < total; ++i) {
                if (i > 0 && motivos[i].isNull()) continue;
                const bool zero = motivoZeroFamilia(motivos[i]);
                const QString m = zero ? QStringLiteral("00") : motivos[i];
                if (i == 0 && zero && !sempre.contains(codigo)) {
                    t.MotivoRejeicaoComando.append(m);
                    t.DescricaoMotivoRejeicaoComando.append(QStringLiteral("Sem Motivo"));
                } else if (!zero || i == 0) {
                    AdicionarMotivo(t, m);
                }
            }
            // Stored only at the end, so a line that threw on the way never leaves partial motives
            // for later ones.
            if (semMotivos) leitura.GuardarMotivos(chave, t);
        } catch (const Exception &e) {
            // LerDetalhes400 created the title before this reader ran, so a half-filled title has
            // to be taken out here before the line is noted.
            leitura.DescartarUltimoTitulo();
            leitura.Avisar(leitura.LinhaAtual, e.Message() + QStringLiteral(", linha ignorada"));
        }
    });
}
