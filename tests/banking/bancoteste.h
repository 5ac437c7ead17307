/*
 * Supplies the bank tests with a small made-up bank and with ready components, beneficiaries and
 * titles. DeclaracaoTeste gathers the profile, digit rule, free field, code table and record
 * layouts into one declaration, and BoletoTeste installs it directly in a component, while
 * BoletoDoBanco picks a real bank by its collection type. Both fix the clock, so dates written in
 * files can be compared as constants. The bank has to be in place before titles are added, because
 * carteira and nosso número depend on its rules. MembroNaoConstruido is the one helper that alters
 * the shared bank registry, and it puts the member back when destroyed.
 */
#pragma once
// A bank declared for the tests over the one mechanism of the base class: profile, nosso número
// digit, free field, CNAB 400 and 240 detail records and a code table, as a real bank is declared.

#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

#include <gtest/gtest.h>
#include "support/imprime_qstring.h"

#include <ostream>

// Lets a QString be streamed into a test's failure message. It sits in the global namespace, where
// QString itself is declared, so argument-dependent lookup finds it from inside other namespaces.
inline std::ostream &operator<<(std::ostream &os, const QString &s) { return os << s.toStdString(); }

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

inline TDateTime Data(int a, int m, int d) { return TDateTime::encodeDate(a, m, d); }

// Fields of a record by 1-based position and length.
inline QString Pos(const QString &l, int inicio, int tamanho) { return l.mid(inicio - 1, tamanho); }

// Reads an amount written with a decimal point, such as 150.75. A malformed text is recorded as a
// test failure but does not stop the test, which goes on with whatever the conversion returned.
inline Currency Valor(const char *texto)
{
    bool ok = false;
    const Currency c = Currency::fromString(QString::fromLatin1(texto), &ok);
    EXPECT_TRUE(ok) << texto;
    return c;
}

// Columns are separated by tabs and the first one names the kind of row. Rows marked c240 belong
// to that layout alone: return code 17 and the protest command 09 have no counterpart under comum.
// The retorno rows go from code to type and the retorno-cod rows back, so a new occurrence that
// must work both ways needs both; codes without a row take the padrao type.
inline const char *kTabelaTeste =
    "# occurrences of the test bank\n"
    "retorno\tcomum\t02\ttoRetornoRegistroConfirmado\n"
    "retorno\tcomum\t03\ttoRetornoRegistroRecusado\n"
    "retorno\tcomum\t06\ttoRetornoLiquidado\n"
    "retorno\tc240\t17\ttoRetornoLiquidadoAposBaixaOuNaoRegistro\n"
    "padrao\tretorno\tcomum\ttoRetornoOutrasOcorrencias\n"
    "retorno-cod\tcomum\ttoRetornoRegistroConfirmado\t02\n"
    "retorno-cod\tcomum\ttoRetornoRegistroRecusado\t03\n"
    "retorno-cod\tcomum\ttoRetornoLiquidado\t06\n"
    "descricao\tcomum\t02\tEntrada Confirmada\n"
    "descricao\tcomum\t03\tEntrada Rejeitada\n"
    "descricao\tcomum\t06\tLiquidação\n"
    "remessa\tcomum\ttoRemessaBaixar\t02\n"
    "remessa\tc240\ttoRemessaProtestar\t09\n"
    "comando\tcomum\t02\ttoRemessaBaixar\n"
    "grupo\trejeicao\ttoRetornoRegistroRecusado\n"
    "grupo\tgeral\t*\n"
    "motivo\trejeicao\t00\tOcorrência aceita\n"
    "motivo\trejeicao\t08\tNosso número inválido\n"
    "motivo-padrao\trejeicao\tOutros motivos\n"
    "motivo\tgeral\t00\tSem motivo informado\n"
    "canal\tcomum\tCX\tCaixa\n";

// Builds a new declaration on each call, so tests with different numbers do not affect each other.
// It is filled through a modifiable pointer and handed out as const, which lets a bank class share
// it without altering it.
inline std::shared_ptr<const DeclaracaoBanco> DeclaracaoTeste(int numero = 999, int correspondente = 0)
{
    auto d = std::make_shared<DeclaracaoBanco>();
    PerfilBanco &p = d->perfil;
    p.Classe = QStringLiteral("RIDOzBancoTeste");
    p.Numero = numero;
    p.Digito = 1;
    p.Nome = QStringLiteral("Banco Teste");
    p.NumeroCorrespondente = correspondente;
    // This maximum equals the width of the nosso número field in both layouts below; changing it
    // means changing those fields and the positions after them.
    p.TamanhoMaximoNossoNum = 8;
    p.TamanhoCarteira = 2;
    p.TamanhoConta = 8;
    p.LayoutVersaoArquivo = 87;
    p.LayoutVersaoLote = 45;
    RegraDigito r;
    r.inicial = 2;
    r.final = 7;
    // A remainder of 1 gives the letter P, which is why the digit's field in the 400 record is
    // declared as text and not as a number.
    r.porResto = {{1, QStringLiteral("P")}};
    d->digitoNossoNumero = r;
    // Agency, carteira, number, account and three zeros fill 4 + 2 + 8 + 8 + 3 = 25 positions when
    // carteira and number have their full width. The padding never cuts, so a longer agency or
    // account would lengthen the result. Nothing is captured: bank and title arrive as arguments,
    // and the declaration stays independent of any component.
    d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        const RIDOzCedente &c = b.Cedente();
        return VIRaUtil::OnlyNumber(c.Agencia()).rightJustified(4, u'0') + t->Carteira() + t->NossoNumero() +
               VIRaUtil::OnlyNumber(c.Conta()).rightJustified(8, u'0') + QStringLiteral("000");
    };
    d->tabela = std::make_shared<const TabelaCodigos>(
        TabelaCodigos::Carregar(QStringLiteral("teste"), QString::fromUtf8(kTabelaTeste)));

    LayoutBanco l400;
    l400.layout = c400;
    l400.largura = 400;
    l400.escreve = true;
    RegistroCnab det{QStringLiteral("teste 400: detalhe"), 400, true, {}, {}};
    // The fields must follow one another without gaps or overlaps up to position 400: the blanks
    // start at 78 and take 317, which leaves 395 to 400 for the sequence. Widening one field means
    // moving those after it and shortening the blanks.
    det.campos = {
        Fixo(1, 1, QStringLiteral("1")),
        Numerico(2, 8, QStringLiteral("nosso número"), [](const ContextoRegistro &c) { return c.titulo->NossoNumero(); }, true),
        Texto(10, 1, QStringLiteral("dígito"), [](const ContextoRegistro &c) { return c.banco.CalcularDigitoVerificador(*c.titulo); }),
        Numerico(11, 13, QStringLiteral("valor"), [](const ContextoRegistro &c) {
            return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Texto(24, 6, QStringLiteral("vencimento"), [](const ContextoRegistro &c) {
            // The format gives exactly the six characters of the field: 10/05/2024 becomes 100524.
            return c.titulo->Vencimento().toString(QStringLiteral("ddMMyy")); }),
        Texto(30, 4, QStringLiteral("protesto"), [](const ContextoRegistro &c) { return c.banco.InstrucoesProtesto(*c.titulo); }),
        Numerico(34, 2, QStringLiteral("dias de protesto"), [](const ContextoRegistro &c) {
            return QString::number(c.titulo->DiasDeProtesto()); }, true),
        Texto(36, 40, QStringLiteral("pagador"), [](const ContextoRegistro &c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(76, 2, QStringLiteral("comando"), [](const ContextoRegistro &c) {
            // The command is looked up in the code table, so toRemessaBaixar is written as 02.
            return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
        Brancos(78, 317),
        Numerico(395, 6, QStringLiteral("sequência"), [](const ContextoRegistro &c) {
            return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    l400.detalhe = {det};
    d->layouts.append(l400);

    LayoutBanco l240;
    l240.layout = c240;
    l240.largura = 240;
    l240.escreve = true;
    // Segments P and Q share all their fields and differ in the record's name and the letter at
    // position 14. The widths add up to 240, with blanks from 41 on.
    const auto segmento = [](const QString &nome, const QString &letra) {
        RegistroCnab s{nome, 240, false, {}, {}};
        s.campos = {
            Numerico(1, 3, QStringLiteral("banco"), [](const ContextoRegistro &c) { return QString::number(c.banco.Numero()); }),
            Fixo(4, 4, QStringLiteral("0001")),
            Fixo(8, 1, QStringLiteral("3")),
            Numerico(9, 5, QStringLiteral("sequência"), [](const ContextoRegistro &c) {
                // The number is asked of the current run, not of the title, so the two segments of
                // one title each request their own.
                return QString::number(c.execucao.ProximoSequencial()); }, true),
            Fixo(14, 1, letra),
            Brancos(15, 1),
            Texto(16, 2, QStringLiteral("comando"), [](const ContextoRegistro &c) {
                return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
            Numerico(18, 8, QStringLiteral("nosso número"), [](const ContextoRegistro &c) { return c.titulo->NossoNumero(); }, true),
            Numerico(26, 15, QStringLiteral("valor"), [](const ContextoRegistro &c) {
                return TextoCentavos(c.titulo->ValorDocumento()); }, true),
            Brancos(41, 200),
        };
        return s;
    };
    // The order of this list is the order of the segments within a title, P before Q.
    l240.detalhe = {segmento(QStringLiteral("teste 240: segmento P"), QStringLiteral("P")),
                    segmento(QStringLiteral("teste 240: segmento Q"), QStringLiteral("Q"))};
    d->layouts.append(l240);
    return d;
}

// A component of a bank's own tests: the bank by its collection type, the clock fixed on 2024-05-14
// 10:20:30 and the beneficiary's name and CNPJ; the beneficiary returned for the bank's own agency,
// account and codes.
inline RIDOzCedente &BoletoDoBanco(RIDOzBoleto &b, RIDOzTipoCobranca tipoCobranca)
{
    // Any date or time the component takes from its clock is then a constant that expected texts
    // can contain.
    b.Relogio = [] { return TDateTime::encodeDateTime(2024, 5, 14, 10, 20, 30); };
    b.Banco().setTipoCobranca(tipoCobranca);
    // The reference points into the component, so it must not be used after b is gone.
    RIDOzCedente &c = b.Cedente();
    c.Nome = QStringLiteral("Padaria São João Ltda");
    c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
    return c;
}

// The message of the remittance's refusal, empty when it is written.
inline QString FalhaDaRemessa(RIDOzBoleto &b, int numero = 1)
{
    // The file itself is discarded. Exceptions outside the Exception type are not caught and end
    // the test, and a refusal with an empty message would look like success.
    try {
        b.MontarRemessa(numero);
    } catch (const Exception &e) {
        return e.Message();
    }
    return QString();
}

// A title due 10/05/2024 of 30/04/2024, "NF-" and "SEU-" with its number, species DM, to a person
// (CPF 123.456.789-09) at Rua das Flores, 10, ap 3, Centro, of the city, state and CEP given.
inline RIDOzTitulo &TituloDoPagador(RIDOzBoleto &b, const char *carteira, const char *nn, const char *valor, const QString &nome,
                                    const QString &cidade, const QString &uf, const QString &cep)
{
    // The title is created in the component's own list, and the reference returned lets the caller
    // add what its bank needs.
    RIDOzTitulo &t = *b.CriarTituloNaLista();
    t.setCarteira(QString::fromLatin1(carteira));
    t.setNossoNumero(QString::fromLatin1(nn));
    t.setVencimento(Data(2024, 5, 10));
    t.DataDocumento = Data(2024, 4, 30);
    t.setValorDocumento(Valor(valor));
    t.NumeroDocumento = QStringLiteral("NF-") + QString::fromLatin1(nn);
    t.SeuNumero = QStringLiteral("SEU-") + QString::fromLatin1(nn);
    t.EspecieDoc = QStringLiteral("DM");
    t.Sacado().NomeSacado = nome;
    t.Sacado().Pessoa = pFisica;
    t.Sacado().CNPJCPF = QStringLiteral("123.456.789-09");
    t.Sacado().Logradouro = QStringLiteral("Rua das Flores");
    t.Sacado().Numero = QStringLiteral("10");
    t.Sacado().Complemento = QStringLiteral("ap 3");
    t.Sacado().Bairro = QStringLiteral("Centro");
    t.Sacado().Cidade = cidade;
    t.Sacado().UF = uf;
    t.Sacado().CEP = cep;
    return t;
}

// A member of the registry made unbuilt while the object lives (every member has its class now):
// what a member whose layouts are missing does, a bank of its registry row's identity refusing
// slips and files by name; the member's own class is registered again afterwards.
class MembroNaoConstruido {
public:
    // The caller must pass the member's real factory, since the one in force is not read from the
    // registry before it is replaced.
    MembroNaoConstruido(RIDOzTipoCobranca membro, FabricaBanco proprio) : m_membro(membro), m_proprio(std::move(proprio))
    {
        // The factory captures the member by value and not this object, so it holds no pointer to
        // the guard. The registry row is looked up when a bank is created.
        RegistrarBanco(membro, [membro](RIDOzBanco *b) {
            const LinhaRegistroBanco &l = RegistroBancos()[membro];
            auto d = std::make_shared<DeclaracaoBanco>();
            d->perfil.Classe = QLatin1String(l.classe);
            d->perfil.Numero = l.numero;
            d->perfil.Digito = l.digito;
            d->perfil.Nome = QString::fromUtf8(l.nome);
            d->perfil.NumeroCorrespondente = l.correspondente;
            // This flag marks the bank as unavailable; the rest of the declaration carries its
            // identity, with no layouts and no code table.
            d->disponivel = false;
            return std::make_unique<RIDOzBancoClass>(b, d);
        });
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // later tests find the real class again.
    ~MembroNaoConstruido() { RegistrarBanco(m_membro, m_proprio); }
    // A copy would register the real class when the first of the two objects died, while the other
    // was still meant to hide it.
    MembroNaoConstruido(const MembroNaoConstruido &) = delete;
    MembroNaoConstruido &operator=(const MembroNaoConstruido &) = delete;

private:
    RIDOzTipoCobranca m_membro;
    FabricaBanco m_proprio;
};

// A component with the test bank and a valid beneficiary; the clock fixed on 2024-05-14 10:20:30.
struct BoletoTeste {
    RIDOzBoleto boleto;
    explicit BoletoTeste(int numero = 999, int correspondente = 0)
    {
        boleto.Relogio = [] { return TDateTime::encodeDateTime(2024, 5, 14, 10, 20, 30); };
        // The class is installed directly, without going through the registry, so the test bank
        // needs no collection type of its own.
        boleto.Banco().setBancoClass(std::make_unique<RIDOzBancoClass>(&boleto.Banco(), DeclaracaoTeste(numero, correspondente)), 900);
        RIDOzCedente &c = boleto.Cedente();
        c.Nome = QStringLiteral("Padaria São João Ltda");
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        // Agency and account are shorter than their fields on purpose: in the free field 123
        // becomes 0123 and 4567 becomes 00004567.
        c.setAgencia(QStringLiteral("123"));
        c.AgenciaDigito = QStringLiteral("4");
        c.setConta(QStringLiteral("4567"));
        c.ContaDigito = QStringLiteral("8");
        c.CodigoCedente = QStringLiteral("123456");
        c.Convenio = QStringLiteral("7788");
    }
    // Adds a title that is complete enough for the test bank's records. The defaults suit tests
    // that need just one; those with several should pass distinct numbers, as the document number
    // is derived from them, NF-123 for 123.
    RIDOzTitulo &titulo(const QString &nn = QStringLiteral("123"), const char *valor = "150.75")
    {
        RIDOzTitulo &t = *boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("9"));
        t.setNossoNumero(nn);
        t.setVencimento(Data(2024, 5, 10));
        t.setValorDocumento(Valor(valor));
        t.NumeroDocumento = QStringLiteral("NF-") + nn;
        t.Sacado().NomeSacado = QStringLiteral("José da Silva");
        return t;
    }
};
