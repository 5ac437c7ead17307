/*
 * Checks the identifiers of a manifest or of a CT-e's parties and reports the first invalid one.
 * Each public function flattens its data into a list of Campo entries, and primeiroInvalido walks
 * that list, asks funcoes::ErroIdentificador about each value and builds the message. The order of
 * the entries decides which error the user sees first. Nothing is changed or stored, so the user
 * mends one field and the check runs again from the start.
 */
#include "invoicing/transport/identificadores_transporte.h"

#include "shell/identificadores.h"

#include <vector>

namespace transportdesk {

namespace {

using funcoes::Identificador;

// One identifier of the document: the window's field, its tab, the caption the message gives it.
struct Campo {
    const char* campo;
    const char* aba;
    const char* rotulo;
    Identificador tipo;
    QString valor;
    // The state the registration belongs to; the entries below fill it for an IE only.
    QString uf = QString();
    const char* ondeCorrigir = nullptr;  // where the value is mended, when not in the field's tab
};

// An empty error text means the value is valid. With a bad plate "AB1" the message reads "Placa do
// Veículo inválido (AB1): ", the reason, then on a new line "Corrija-o na Aba Veiculo de Tração."
std::optional<ValidacaoEntrada> primeiroInvalido(const std::vector<Campo>& campos)
{
    for (const Campo& c : campos) {
        if (c.valor.trimmed().isEmpty()) continue;
        const QString erro = funcoes::ErroIdentificador(c.tipo, c.valor, c.uf);
        if (erro.isEmpty()) continue;
        // All four texts go in through one arg() call, so a typed value that happens to contain
        // "%3" is shown as it is and not taken for a placeholder.
        return ValidacaoEntrada{c.campo, c.aba,
                                QStringLiteral("%1 inválido (%2): %3\rCorrija-o %4.")
                                    .arg(QString::fromUtf8(c.rotulo), c.valor.trimmed(), erro,
                                         c.ondeCorrigir ? QString::fromUtf8(c.ondeCorrigir)
                                                        : QStringLiteral("na Aba ") + QString::fromUtf8(c.aba))};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ValidacaoEntrada> IdentificadorInvalidoMDFe(const DadosMDFe& d)
{
    const LinhaMDFe& m = d.mdfe;
    std::vector<Campo> c{
        {"placa_veiculo", "Veiculo de Tração", "Placa do Veículo", Identificador::Placa, m.placa},
        {"renavan", "Veiculo de Tração", "RENAVAN do Veículo", Identificador::RENAVAM, m.renavan},
    };
    // Owner data counts only when the vehicle belongs to a third party; values left in those
    // fields otherwise do not block the document.
    if (m.tracaoDeTerceiro) {
        c.push_back({"prop_cpfcnpj", "Dados do Proprietário", "CPF/CNPJ do Proprietário", Identificador::CPFouCNPJ,
                     m.cpfcnpjProprietario});
        c.push_back({"prop_ie", "Dados do Proprietário", "IE do Proprietário", Identificador::IE, m.ieProprietario,
                     m.ufProprietario});
    }
    for (const CiotMDFe& x : d.ciots)
        c.push_back({"ciot_cpfcnpj", "CIOT", "CPF/CNPJ do Responsável pelo CIOT", Identificador::CPFouCNPJ, x.responsavel});
    // Every driver gives an entry with the same field and tab, so only the value quoted in the
    // message tells which row is wrong. The other lists work the same way.
    for (const CondutorMDFe& x : d.condutores)
        c.push_back({"cpf_condutor", "Condutores", "CPF do Condutor", Identificador::CPF, x.cpf});
    for (const ReboqueMDFe& x : d.reboques) {
        c.push_back({"placa_reboque", "Reboque", "Placa do Reboque", Identificador::Placa, x.placa});
        c.push_back({"renavan_reboque", "Reboque", "RENAVAN do Reboque", Identificador::RENAVAM, x.renavan});
        // The flag runs the other way round from the tractor's: here true means the trailer is the
        // company's own and its owner is not checked.
        if (!x.proprio) {
            c.push_back({"proprietario_cpfcnpj", "Reboque", "CPF/CNPJ do Proprietário do Reboque", Identificador::CPFouCNPJ,
                         x.cpfcnpjProprietario});
            c.push_back({"proprietario_ie", "Reboque", "IE do Proprietário do Reboque", Identificador::IE, x.ieProprietario,
                         x.ufProprietario});
        }
    }
    for (const ValePedagioMDFe& x : d.vales) {
        c.push_back({"vale_fornecedor", "Vale Pedágio", "CNPJ do Fornecedor do Vale Pedágio", Identificador::CPFouCNPJ,
                     x.fornecedor});
        c.push_back({"vale_responsavel", "Vale Pedágio", "CPF/CNPJ do Responsável pelo Pagamento", Identificador::CPFouCNPJ,
                     x.responsavel});
    }
    for (const QString& x : d.contratantes)
        c.push_back({"contratantes_cnpj", "Contratantes", "CPF/CNPJ da Contratante", Identificador::CPFouCNPJ, x});
    for (const SeguroMDFe& x : d.seguros)
        c.push_back({"seguros_cnpj_seguradora", "Seguros", "CNPJ da Seguradora", Identificador::CNPJ, x.cnpjSeguradora});
    return primeiroInvalido(c);
}

std::optional<ValidacaoEntrada> IdentificadorInvalidoCTe(const DadosCTe& d)
{
    // The customer is held by reference, so the table copies no customer row and is valid only
    // while d is.
    struct Parte {
        const char* campo;
        const char* rotulo;
        const std::optional<ClienteTransporte>& cliente;
    };
    const Parte partes[] = {{"codigo_remetente", "do Remetente", d.remetente},
                            {"codigo_destinatario", "do Destinatário", d.destinatario},
                            {"codigo_expedidor", "do Expedidor", d.expedidor},
                            {"codigo_recebedor", "do Recebedor", d.recebedor},
                            {"codigo_outros", "do Tomador", d.outros},
                            {"codigo_seguradora", "da Seguradora", d.seguradora}};
    // the captions live as long as the check: the messages copy them
    std::vector<QByteArray> rotulos;
    // One slot per party, so the vector never has to grow while entries in c point at captions it
    // holds.
    rotulos.reserve(std::size(partes));
    std::vector<Campo> c;
    for (const Parte& p : partes) {
        // A party the CT-e does not have gives no entry. A customer in two roles is entered twice,
        // and the earlier role in the table is the one reported.
        if (!p.cliente) continue;
        const ClienteTransporte& k = *p.cliente;
        const QString cliente = QStringLiteral(" (cliente %1)").arg(k.codigo);
        // Juridica() chooses caption, rule and value alike, so the three must stay in step. A
        // company with code 42 as sender becomes "CNPJ do Remetente (cliente 42)"; the code leads
        // the user to the record to mend.
        rotulos.push_back((QString::fromLatin1(k.Juridica() ? "CNPJ " : "CPF ") + QString::fromUtf8(p.rotulo) + cliente).toUtf8());
        // The empty QString fills the state's place, which a CPF or CNPJ does not use, so that the
        // last text reaches ondeCorrigir: the message then ends in "Corrija-o no cadastro de
        // clientes." instead of naming the tab.
        c.push_back({p.campo, "Envolvidos", rotulos.back().constData(), k.Juridica() ? Identificador::CNPJ : Identificador::CPF,
                     k.Juridica() ? k.cnpj : k.cpf, QString(), "no cadastro de clientes"});
    }
    return primeiroInvalido(c);
}

}  // namespace transportdesk
