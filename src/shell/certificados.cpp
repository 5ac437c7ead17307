/*
 * Reduces the source's list to the certificates that can be chosen and orders them for display,
 * keeping the source's order among equal names.
 */
#include "shell/certificados.h"

#include <algorithm>

std::vector<CertificadoDisponivel> CertificadosSelecionaveis(std::vector<CertificadoDisponivel> todos, const QDate& hoje)
{
    std::vector<CertificadoDisponivel> r;
    // A certificate whose validade is hoje itself is already left out.
    for (CertificadoDisponivel& c : todos)
        if (!c.cnpj.trimmed().isEmpty() && c.validade.isValid() && c.validade > hoje)
            r.push_back(std::move(c));
    std::stable_sort(r.begin(), r.end(), [](const CertificadoDisponivel& a, const CertificadoDisponivel& b) {
        return a.razaoSocial.localeAwareCompare(b.razaoSocial) < 0;
    });
    return r;
}
