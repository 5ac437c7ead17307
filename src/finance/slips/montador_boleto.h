#pragma once
// The one builder of bank slips: the bank chosen by the account's bank name ("cob" + the name
// without blanks, looked up without regard to case among the bank kinds), the print layout, the
// beneficiary, the payer and the charges of a slip's settings. The slip creation, the desk, the
// return file and the sale posting all set the component through it, so the slip printed carries
// the charges the remittance sends.

#include "banking/core/boleto.h"
#include "finance/core/nosso_numero.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/decimal.h"

#include <QDate>
#include <QString>

namespace Boletos {

// The charging settings of a slip row (`boletos`, the sale's work table, the station's defaults).
struct AjustesBoleto {
    int codigoConta = 0;
    QString localPagamento;
    QString especie = QStringLiteral("DM"), moeda = QStringLiteral("R$"), aceite = QStringLiteral("SIM"),
            carteira = QStringLiteral("09"), modalidade = QStringLiteral("01");
    Decimal jurosMora;   // valor_juros_mora: % of the value a month
    Decimal multa;       // valor_porc_juros_multa: %
    Decimal desconto;    // valor_porc_desconto: % or, with descontoEmReais, an amount
    Decimal abatimento;  // valor_porc_abatimento: %
    int diasProtesto = 0, diasMulta = 0, diasDesconto = 0, diasAbatimento = 0;
    QString mensagem, instrucao1, instrucao2, instrucao3;
    QChar tipoDiasProtesto = u'U';  // 'U' working days, 'C' calendar days
    QString layout = QStringLiteral("Padrao");
    bool descontoEmReais = false;
};

// The beneficiary of a slip, as the slip row (or the account and the emitter) gives it.
struct Beneficiario {
    bool pessoaFisica = false;
    QString agencia, digitoAgencia, conta, digitoConta, convenio, codigoCedente, cidade, uf, cpfCnpj, bairro, cep,
        complemento, logradouro, nome, telefone, modalidade;
    QString codigoTransmissao;  // the account's (contas.codigo_transmissao), for the banks whose files carry it
    QString operacao;  // the account's (contas.operacao), for the banks whose free field or files carry it
};

struct Pagador {
    QChar pessoa;  // 'F', 'J' or none
    QString nome, cnpjCpf, logradouro, numero, complemento, bairro, cidade, uf, cep, email, telefone;
};

// One title of a slip.
struct DadosTitulo {
    int boleto = 0;  // boletos.lancamento
    QDate vencimento, emissao;
    QString numeroDocumento;
    qint64 nossoNumero = 0;
    Currency valor;
    int parcela = 1, totalParcelas = 1;
    Pagador pagador;
};

// The charges of a title, from its settings, value and due date.
struct Encargos {
    Currency abatimento;
    QDate dataAbatimento;
    Currency desconto;
    QDate dataDesconto;
    Decimal multa;
    QDate dataMulta;
    RIDOzCodigoJuros codigoJuros = cjTaxaMensal;
    Currency juros;  // the rate a month, in % (1.00 is 1 % a month)
    QDate dataJuros;
    QDate dataProtesto;
};

// Rebate value × % on the due date − its days; discount (an amount with descontoEmReais, else
// value × %) until the due date − its days; fine and interest from the due date + dias_multa, none
// while dias_multa is 0; interest as the rate a month (cjTaxaMensal); protest on the due date + its
// days (working days for the type 'U'), none for 0.
Encargos CalcularEncargos(const AjustesBoleto& a, Currency valor, const QDate& vencimento);

// An instruction code trimmed, as typed: "" stays none, "7" stays "7", a longer one its first two.
// Each bank's record pads it to its field or reads it as its layout takes it (Santander's and
// Banrisul's CNAB 240 write-off code is one digit, "00" would be refused there).
QString CodigoInstrucao(const QString& codigo);

// The bank kind of a bank name ("BANCO DO BRASIL" -> cobBancoDoBrasil); -1 when no kind has it.
int TipoCobrancaDoBanco(const QString& nomeBanco);

// Digits only (postal codes, CPF and CNPJ).
QString SoDigitos(const QString& texto);

class MontadorBoleto {
public:
    explicit MontadorBoleto(RIDOzBoleto& boleto) : m_boleto(boleto) {}

    // Empties the title list, selects the bank of the name and sets the beneficiary (the person
    // type before the CPF or CNPJ, which the component checks against it).
    void Preparar(const QString& nomeBanco, const QString& layout, const Beneficiario& cedente);
    // One title with the settings' charges; the processing date is `agora`.
    RIDOzTitulo& Adicionar(const AjustesBoleto& a, const DadosTitulo& d, TDateTime agora);

    bool Bancoob() const { return m_boleto.Banco().TipoCobranca() == cobBancoob; }
    const QString& Layout() const { return m_layout; }
    RIDOzBoleto& Componente() { return m_boleto; }

private:
    RIDOzBoleto& m_boleto;
    QString m_layout;
};

// The beneficiary of a sale's slip batch.
Beneficiario BeneficiarioDaVenda(const Financeiro::CedenteBoleto& c);

// What a slip or a remittance of the account cannot go without and the beneficiary lacks (the
// name, a CPF of 11 or a CNPJ of 14 digits agreeing with its person type), named with the window
// that supplies it; empty when the beneficiary is whole.
QString FaltaNoBeneficiario(const Beneficiario& b, int conta);

// The sale posting's slip component over the builder: Preparar sets the batch's bank, layout and
// beneficiary and empties the list of titles.
class ComponenteBoletoVenda : public Financeiro::ComponenteBoleto {
public:
    explicit ComponenteBoletoVenda(RIDOzBoleto& boleto) : m_montador(boleto) {}
    void Preparar(const Financeiro::CedenteBoleto& cedente) override;
    MontadorBoleto& Montador() { return m_montador; }
    int Lote() const { return m_lote; }

private:
    MontadorBoleto m_montador;
    int m_lote = 0;
};

}  // namespace Boletos
