/*
 * Puts each list's fixed select together with the ORDER BY its flag picks; the caller runs the
 * statement.
 */
#include "registries/relatorios/consultas_listas.h"

namespace registries {

relatorios::MontadorConsulta ConsultaFornecedores(bool porNome)
{
    relatorios::MontadorConsulta m;
    m.add(QStringLiteral("select * from fornecedores "));
    m.add(porNome ? QStringLiteral("ORDER BY  nome") : QStringLiteral("ORDER BY codigo"));
    return m;
}

relatorios::MontadorConsulta ConsultaTransportadoras(bool porNome)
{
    relatorios::MontadorConsulta m;
    // Limited to the columns the carrier list prints: a further report column has to be selected
    // here too.
    m.add(QStringLiteral("SELECT codigo,  nome FROM transportadoras"));
    m.add(porNome ? QStringLiteral("ORDER BY  nome") : QStringLiteral("ORDER BY codigo"));
    return m;
}

}  // namespace registries
