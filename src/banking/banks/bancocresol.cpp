/*
 * Builds the declaration of bank 133 by copying the one of the SC/RS class and changing what
 * differs: identity, code table, some providers and the CNAB 240 layout. The small functions at
 * the top each turn a title into the text of one field, and the segment builders place them by
 * position. The declaration is made once, when the first object of the class is constructed, and
 * handed to the parent's constructor. The parent's CNAB 400 layout stays as copied, so a change
 * made there reaches this bank too.
 */
#include "banking/banks/bancocresol.h"

#include "banking/banks/bancobradesco.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

QString ddmmaaaaCresol(TDateTime d) { return d.toString(QStringLiteral("ddMMyyyy")); }
// Both conditions must hold: with an amount but a date left at its default, or a date but no
// amount, the field gets eight zeros.
QString dataSeCresol(bool condicao, TDateTime d) { return condicao && d > TDateTime() ? ddmmaaaaCresol(d) : QStringLiteral("00000000"); }
QString centavosSeCresol(Currency v) { return v > Currency() ? TextoCentavos(v) : QString(); }

// Who issues the slips; a choice the layout has no code for refuses the title.
QString emissaoCresol(C c)
{
    switch (c.cedente.ResponEmissao) {
    case tbCliEmite: return QStringLiteral("2");
    case tbBancoEmite: return QStringLiteral("1");
    case tbBancoReemite: return QStringLiteral("3");
    case tbBancoNaoReemite: return QStringLiteral("4");
    default: throw RecusaTitulo(c, QStringLiteral("emissão pelo banco pré-emitida não tem código no CNAB 240 do banco %1").arg(c.banco.NomeNasMensagens()));
    }
}

// The mora code as written: the title's own, else the one its kind of interest gives (the title
// is not changed).
QString moraCresol(C c)
{
    // The order of the tests decides: the title's own code wins even when the interest is zero,
    // and only its first character is kept, so " 12 " gives "1". Without an own code, no interest
    // gives "0", 2.50 as cjTaxaMensal gives "2", and a positive value of another kind refuses the
    // title.
    const RIDOzTitulo &t = *c.titulo;
    if (!t.CodigoMora().trimmed().isEmpty()) return t.CodigoMora().trimmed().left(1);
    if (!(t.ValorMoraJuros > Currency())) return QStringLiteral("0");
    if (t.CodigoMoraJuros == cjValorDia) return QStringLiteral("1");
    if (t.CodigoMoraJuros == cjTaxaMensal) return QStringLiteral("2");
    throw RecusaTitulo(c, QStringLiteral("Informar CodigoMoraJuros (cjValordia/cjTaxaMensal) !"));
}

QString especie240Cresol(C c)
{
    // The lookup reports through achou whether the table holds the kind; one it does not hold is
    // written as "99" and the title still goes out.
    bool achou = false;
    const QString codigo = c.banco.Declaracao().tabela->Especie(c240, c.titulo->EspecieDoc, &achou);
    return achou ? codigo : QStringLiteral("99");
}

// The nosso número and its digit, or the zeros alone.
QString nossoNumeroCresol(C c)
{
    // An empty number also counts as zero here, since toLongLong gives 0 for it, and it goes
    // without a digit. Otherwise eleven digits and the check digit fill the twelve positions of
    // the field in segment P.
    const QString nn = c.titulo->NossoNumero();
    return OnlyNumber(nn).toLongLong() == 0 ? nn : nn + c.banco.CalcularDigitoVerificador(*c.titulo);
}

// The own fields start at 18 and follow each other without a gap up to 240 (the last is 230 with
// 11), so a change of width has to be made up in the neighbouring fields.
RegistroCnab segmentoPCresol()
{
    // Code and days of protest come from the same number and have to agree: 5 days give "1" and 5,
    // while zero or fewer give "3" and 0, the max keeping a minus sign out of the field.
    RegistroCnab r{QStringLiteral("Cresol 240: segmento P"), 240, false, InicioSegmento240(QStringLiteral("13300013"), QStringLiteral("P")), {}};
    r.campos += QList<CampoRegistro>{
        Numerico(18, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Fixo(23, 1, QStringLiteral("0")),
        Numerico(24, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(36, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito.isEmpty() ? QStringLiteral("0") : c.cedente.ContaDigito; }),
        Brancos(37, 1), Zeros(38, 8),
        Numerico(46, 12, QStringLiteral("nosso número"), nossoNumeroCresol, true),
        Texto(58, 1, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira(); }),
        Fixo(59, 2, QStringLiteral("00")),
        Texto(61, 1, QStringLiteral("emissão"), emissaoCresol),
        Texto(62, 1, QStringLiteral("distribuição"), [](C c) { return c.titulo->CarteiraEnvio == tceCedente ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return ddmmaaaaCresol(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Zeros(101, 5), Brancos(106, 1),
        Texto(107, 2, QStringLiteral("espécie"), especie240Cresol),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return ddmmaaaaCresol(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código da mora"), moraCresol),
        Texto(119, 8, QStringLiteral("data da mora"), [](C c) { return dataSeCresol(c.titulo->ValorMoraJuros > Currency(), c.titulo->DataMoraJuros); }),
        Numerico(127, 15, QStringLiteral("juros"), [](C c) { return TextoCentavos(c.titulo->ValorMoraJuros); }, true),
        Texto(142, 1, QStringLiteral("tipo do desconto"), [](C c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) { return dataSeCresol(c.titulo->ValorDesconto > Currency(), c.titulo->DataDesconto); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return centavosSeCresol(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) { return c.titulo->DiasDeProtesto() > 0 ? QStringLiteral("1") : QStringLiteral("3"); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) { return QString::number(std::max(0, c.titulo->DiasDeProtesto())); }, true),
        Fixo(224, 1, QStringLiteral("0")), Brancos(225, 3), Fixo(228, 2, QStringLiteral("09")), Zeros(230, 11),
    };
    return r;
}

// The payer's kind goes by length alone: a CPF has 11 digits and gives "1", a CNPJ has 14 and
// gives "2". An empty document falls under "1".
RegistroCnab segmentoQCresol()
{
    RegistroCnab r{QStringLiteral("Cresol 240: segmento Q"), 240, false, InicioSegmento240(QStringLiteral("13300013"), QStringLiteral("Q")), {}};
    // The payer's kind from the digits of the CNPJ/CPF, worked out apart from the title.
    r.campos += CamposPagadorQ240([](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF).size() < 12 ? QStringLiteral("1") : QStringLiteral("2"); });
    // These close the record after the payer's fields, from 154 to 240, with no second party's
    // data taken from the title.
    r.campos += QList<CampoRegistro>{Fixo(154, 1, QStringLiteral("0")), Zeros(155, 15), Brancos(170, 40), Fixo(210, 3, QStringLiteral("000")), Brancos(213, 28)};
    return r;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoCresol()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        // A copy, since the parent's declaration is const and shared with the objects of the
        // parent class; whatever is not set below keeps the parent's value, the free field
        // included.
        auto d = std::make_shared<DeclaracaoBanco>(*RIDOzBancoCresolSCRS::DeclaracaoCresolSCRS());
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoCresol");
        p.Nome = QStringLiteral("Cresol");
        // The copy brings "Cresol SC/RS", which would otherwise still name the other bank in
        // messages.
        p.NomeMensagens.clear();
        p.Numero = 133;
        p.Digito = 3;
        // The same three codes moraCresol works out by itself when the title has none.
        p.CodigosMoraAceitos = QStringLiteral("012");
        // The parent has 133 as its correspondent under number 237; here 133 is the bank's own
        // number.
        p.NumeroCorrespondente = 0;
        p.LayoutVersaoArquivo = 84;
        p.LayoutVersaoLote = 42;
        // Replaces the pointer of this copy only. especie240Cresol reads its codes from this
        // table.
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("cresol"));
        // Adds the digit even to a number of zeros, unlike nossoNumeroCresol, which leaves it out
        // of the remittance.
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        // A fine of 2 percent gives "2"; with no percentage the code is "1".
        d->provedores.insert(QStringLiteral("DefineCodigoMulta"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) {
            return t->PercentualMulta > Decimal() ? QStringLiteral("2") : QStringLiteral("1");
        });
        d->inteiros.insert(QStringLiteral("DefinePosicaoNossoNumeroRetorno:c240"), 38);
        // Starts from the Bradesco family's segment R and sets the field at 231 to "0".
        RegistroCnab r = ComCampos(RIDOzBancoFamiliaBradesco::SegmentoR240(QString()), QStringLiteral("Cresol 240: segmento R"), {Fixo(231, 1, QStringLiteral("0"))});
        // The generic headers, the file's with the confederation's name.
        const RegistroCnab arquivo = ComCampos(RIDOzBancoClass::RegistrosGenericos()[2], QStringLiteral("Cresol 240: header de arquivo"), {
            Texto(103, 30, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("CRESOL CONFEDERAÇÃO"); })});
        // Replaces the CNAB 240 entry in place, hence the reference. If the parent stopped
        // declaring one, the loop would find nothing and the segments above would never be
        // attached.
        for (LayoutBanco &l : d->layouts)
            if (l.layout == c240) {
                LayoutBanco escrito = LayoutEscrito(c240, {segmentoPCresol(), segmentoQCresol(), r}, {arquivo, RIDOzBancoClass::RegistrosGenericos()[3]});
                // The new layout is built from the written records alone, so the parent's T and U
                // selector for returns must be carried over before the assignment overwrites it.
                escrito.seletor = l.seletor;
                l = escrito;
            }
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoCresol::RIDOzBancoCresol(RIDOzBanco *owner) : RIDOzBancoCresolSCRS(owner, declaracaoCresol()) {}

// The parent refuses CNAB 240; the empty text lifts that, as this class declares the segments to
// write it.
QString RIDOzBancoCresol::RecusaLayoutRemessa(RIDOzLayoutRemessa) const { return {}; }

void RegistrarBancoCresol()
{
    // Each call makes a new object for its owner, but all of them share the one declaration.
    RegistrarBanco(cobBancoCresol, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoCresol>(b); });
}
